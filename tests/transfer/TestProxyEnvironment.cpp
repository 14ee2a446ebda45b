// SPDX-License-Identifier: MIT
#include "transfer/ProxyEnvironment.h"

#include <QTest>

using Transfer::EnvironmentProxy;

namespace {

// The route as one word and an address: "system", "direct", "http user:pw@host:port",
// "socks5 host:port" (names looked up here), "socks5h host:port" (by the proxy), or
// "unusable: why".
QString describe(const EnvironmentProxy &named)
{
    switch (named.verdict) {
    case EnvironmentProxy::Verdict::Unset:
        return QStringLiteral("system");
    case EnvironmentProxy::Verdict::Direct:
        return QStringLiteral("direct");
    case EnvironmentProxy::Verdict::Unusable:
        return QStringLiteral("unusable: ") + named.unusable;
    case EnvironmentProxy::Verdict::Proxy:
        break;
    }
    const QNetworkProxy &proxy = named.proxy;
    QString kind = QStringLiteral("http");
    if (proxy.type() == QNetworkProxy::Socks5Proxy)
        kind = proxy.capabilities().testFlag(QNetworkProxy::HostNameLookupCapability)
                   ? QStringLiteral("socks5h")
                   : QStringLiteral("socks5");
    const QString user =
        proxy.user().isEmpty() ? QString() : proxy.user() + u':' + proxy.password() + u'@';
    return QStringLiteral("%1 %2%3:%4").arg(kind, user, proxy.hostName()).arg(proxy.port());
}

} // namespace

// Which proxy the variables name for an address, as users and curl write them.
class TestProxyEnvironment : public QObject
{
    Q_OBJECT

private slots:
    void route_data();
    void route();
};

// clang-format off
void TestProxyEnvironment::route_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QStringList>("variables"); // NAME=value
    QTest::addColumn<QString>("route");

    const QString http = QStringLiteral("http://a.example.com/x");
    const QString https = QStringLiteral("https://a.example.com/x");
    const QString proxied = QStringLiteral("http proxy:3128");
    const auto bypass = [](const char *noProxy) {
        return QStringList{QStringLiteral("http_proxy=proxy:3128"), QLatin1String("no_proxy=") + QLatin1String(noProxy)};
    };

    QTest::newRow("none: the system's") << http << QStringList() << "system";
    QTest::newRow("no_proxy alone: the system's") << http << QStringList{"no_proxy=*"} << "system";
    QTest::newRow("empty: the system's") << http << QStringList{"http_proxy= "} << "system";
    QTest::newRow("no scheme is http") << http << QStringList{"http_proxy=127.0.0.1:3128"} << "http 127.0.0.1:3128";
    QTest::newRow("no scheme, credentials") << http << QStringList{"http_proxy=u:p@proxy:3128"} << "http u:p@proxy:3128";
    QTest::newRow("encoded credentials") << http << QStringList{"http_proxy=http://u%40x:p%3Aq@proxy:3128/"} << "http u@x:p:q@proxy:3128";
    QTest::newRow("no port is curl's 1080") << http << QStringList{"http_proxy=proxy"} << "http proxy:1080";
    QTest::newRow("upper case") << http << QStringList{"HTTP_PROXY=proxy:3128"} << proxied;
    QTest::newRow("lower case first") << http << QStringList{"http_proxy=proxy:3128", "HTTP_PROXY=other:1"} << proxied;
    QTest::newRow("http_proxy isn't for https") << https << QStringList{"http_proxy=other:1"} << "system";
    QTest::newRow("https_proxy") << https << QStringList{"http_proxy=other:1", "HTTPS_PROXY=proxy:3128"} << proxied;
    QTest::newRow("all_proxy, the fallback") << https << QStringList{"all_proxy=socks5h://s:9050"} << "socks5h s:9050";
    QTest::newRow("all_proxy comes last") << http << QStringList{"ALL_PROXY=other:1", "http_proxy=proxy:3128"} << proxied;
    QTest::newRow("socks5 looks names up here") << http << QStringList{"http_proxy=socks5://s:1080"} << "socks5 s:1080";
    QTest::newRow("https:// can't be used") << http << QStringList{"http_proxy=https://proxy:443"} << "unusable: http_proxy names the scheme https";
    QTest::newRow("socks4 can't be used") << https << QStringList{"ALL_PROXY=socks4://s:1080"} << "unusable: ALL_PROXY names the scheme socks4";
    QTest::newRow("no host") << http << QStringList{"http_proxy=http://:3128"} << "unusable: http_proxy names no proxy host";
    QTest::newRow("garbage") << http << QStringList{"http_proxy=proxy:port"} << "unusable: http_proxy names no proxy host";

    QTest::newRow("no_proxy *") << http << bypass("*") << "direct";
    QTest::newRow("no_proxy, the host") << http << bypass("a.example.com") << "direct";
    QTest::newRow("no_proxy, its domain") << http << bypass("example.com") << "direct";
    QTest::newRow("no_proxy, .domain") << http << bypass(".example.com") << "direct";
    QTest::newRow("no_proxy, *.domain") << http << bypass("*.example.com") << "direct";
    QTest::newRow("no_proxy, not at a dot") << http << bypass("ample.com") << proxied;
    QTest::newRow("no_proxy, a list") << http << bypass("other.org, EXAMPLE.com") << "direct";
    QTest::newRow("no_proxy, host:port") << http << bypass("a.example.com:80") << "direct";
    QTest::newRow("no_proxy, another port") << http << bypass("a.example.com:8080") << proxied;
    QTest::newRow("no_proxy, an address") << "http://192.0.2.7/" << bypass("192.0.2.7") << "direct";
    QTest::newRow("no_proxy, a subnet") << "http://192.0.2.7/" << bypass("192.0.2.0/24") << "direct";
    QTest::newRow("no_proxy, another subnet") << "http://192.0.2.7/" << bypass("198.51.100.0/24") << proxied;
    QTest::newRow("no_proxy, IPv6 and port") << "http://[2001:db8::1]/" << bypass("[2001:db8::1]:80") << "direct";
    QTest::newRow("NO_PROXY") << http << QStringList{"http_proxy=proxy:3128", "NO_PROXY=example.com"} << "direct";
}
// clang-format on

void TestProxyEnvironment::route()
{
    QFETCH(QString, address);
    QFETCH(QStringList, variables);

    QProcessEnvironment environment;
    for (const QString &variable : std::as_const(variables)) {
        const QString name = variable.section(u'=', 0, 0);
        // Windows' environment ignores case: there the two spellings are one variable.
        if (environment.contains(name))
            QSKIP("the environment ignores case: http_proxy and HTTP_PROXY are one variable");
        environment.insert(name, variable.section(u'=', 1));
    }
    QTEST(describe(Transfer::proxyFromEnvironment(QUrl(address), environment)), "route");
}

QTEST_GUILESS_MAIN(TestProxyEnvironment)
#include "TestProxyEnvironment.moc"
