// The inputs of the URL table (see generate.mjs): what the launcher parses (service bases, payment and
// site links, update links, the sign-in page, loopback callback targets) and the corners of the standard.

const WEB = 'https://kelu-velka.gg';
export const LOOPBACK = 'http://127.0.0.1';
const UPDATES = 'https://updates.kelu-velka.gg';

// The build's service bases and what their validation relies on.
const serviceBases = [
  'https://kelu-velka.gg', 'https://kelu-velka.gg/', 'https://kelu-velka.gg/api', 'https://kelu-velka.gg//',
  'https://kelu-velka.gg:8443', 'https://kelu-velka.gg:443', 'https://KELU-VELKA.GG', 'https://kelu-velka.gg.',
  'https://kelu-velka.gg..', 'HTTPS://Kelu-Velka.GG:443/', 'http://localhost:5173', 'http://LOCALHOST:5173/',
  'http://127.0.0.1:47611', 'http://127.1:47611', 'http://0x7f.0.0.1', 'http://2130706433', 'https://[::1]',
  'https://[::1]:8443', 'https://[0:0::1]', 'http://app.localhost:3000', 'http://localhost.', 'https://10.0.0.1',
  'https://192.168.1.1', 'https://192.0.2.1', 'https://198.51.100.7', 'https://203.0.113.9',
  'https://[2001:db8::1]', 'https://[fe80::1]', 'https://kelu-velka.gg?', 'https://kelu-velka.gg#',
  'https://kelu-velka.gg?x=1', 'https://kelu-velka.gg#top', 'https://kelu-velka.gg/?', 'https://user@kelu-velka.gg',
  'https://:pw@kelu-velka.gg', 'https://@kelu-velka.gg', 'https://:@kelu-velka.gg', 'https://a.localhost',
  'https://kelu-velka.test', 'https://foo.example.com', 'https://example.org', 'https://example.net.',
  'https://x.invalid', 'https://.invalid', 'https://host.local', 'https://svc.internal', 'https://latest',
  'https://kelutest', 'https://', 'https:', 'https:/', 'https:///kelu-velka.gg', 'kelu-velka.gg',
  '//kelu-velka.gg', 'https://kelu velka.gg', 'https://kelu-velka.gg:', 'https://kelu-velka.gg:0',
  'https://kelu-velka.gg:65535', 'https://kelu-velka.gg:65536', 'https://kelu-velka.gg:-1',
  'https://kelu-velka.gg:44a', 'https://kelu-velka.gg:000443', 'ftp://localhost', 'file:///',
  'file://kelu-velka.gg/', 'foo://localhost', 'foo://kelu-velka.gg', 'mailto:team@kelu-velka.gg',
  'https://kelu-velka.gg/%2e', 'https://kelu-velka.gg/.', 'https://kelu-velka.gg/..', 'https://...',
  'https://.', 'https://kelu-velka.gg\\', 'https://kelu-velka.gg\\api', ' https://kelu-velka.gg ',
  'https://kelu-velka.gg\t', 'https://kelu-\nvelka.gg', 'https://1.2.3.4..', 'https://0x7f.1..',
];

// Payment and site links: what open_checkout and open_site look at.
const paymentLinks = [
  'https://checkout.stripe.com/c/pay/cs_test_a1B2#fidkdWxOYHwnPyd1blpxYHZxWjA0',
  'https://checkout.stripe.com:443/c/pay/cs_1', 'https://checkout.stripe.com:8443/c/pay/cs_1',
  'http://checkout.stripe.com/c/pay/cs_1', 'https://user@checkout.stripe.com/x', 'https://user:pw@checkout.stripe.com/x',
  'https://:pw@checkout.stripe.com/x', 'https://checkout.stripe.com./x', 'https://CHECKOUT.Stripe.COM/x',
  'https://secure.wayforpay.com/pay?orderReference=KV-1&amount=100', 'https://pay.coingate.com/invoice/4f1c',
  'https://pay-sandbox.coingate.com/invoice/4f1c', 'https://kelu-velka.gg/uk/orders/17?paid=1',
  'https://kelu-velka.gg/payments/return#ok', 'http://kelu-velka.gg/uk/orders/17', 'https://kelu-velka.gg:444/x',
  'https://kelu-velka.gg:443/x', 'wss://kelu-velka.gg/x', 'blob:https://kelu-velka.gg/6f1e',
  'blob:https://kelu-velka.gg:443/x', 'blob:http://a.com:8080/x', 'blob:ws://a.com/x', 'blob:file:///x',
  'blob:blob:https://a.com/', 'blob:', 'blob:nothing', 'javascript:alert(1)', 'JavaScript:alert(1)',
  'data:text/html,<b>x</b>', 'about:blank', 'https://checkout.stripe.com\\@evil.com/',
  'https://evil.com\\@checkout.stripe.com/', 'https://checkout.stripe.com@evil.com/',
  'https://evil.com#@checkout.stripe.com/', 'https://evil.com?@checkout.stripe.com/',
  'https://checkout.stripe.com%2Eevil.com/', 'https://checkout.stripe.com%2F.evil.com/',
  'https://checkout%2Estripe.com/x', 'https://checkout.stripe.com%00.evil.com/', '  https://checkout.stripe.com/x  ',
  'https://checkout.stripe.com/x\n', 'https:checkout.stripe.com/x', 'https:/checkout.stripe.com/x',
  'https:\\\\checkout.stripe.com\\x', 'https://checkout.stripe.com:/x', 'checkout.stripe.com/x',
  'https://kelu-velka.gg/servers?game=rust&sort=online', 'https://kelu-velka.gg/uk/news/launch-day#comments',
  'https://kelu-velka.gg//evil.com/x', 'https://kelu-velka.gg/a/../../b', 'https://kelu-velka.gg/%2e%2e/b',
  'https://kelu-velka.gg/%2E%2e/b', 'https://kelu-velka.gg/%2f/b', 'https://kelu-velka.gg/profile/Олег',
  'https://kelu-velka.gg/search?q=сервер раст', 'https://kelu-velka.gg/x?q=a\'b', 'https://kelu-velka.gg/x#a\'b c',
];

// Download links of update manifests.
const updateLinks = [
  `${UPDATES}/velka-launcher/artifacts/KELU-Velka_0.1.4_x64-setup.exe`,
  `${UPDATES}:443/velka-launcher/artifacts/KELU-Velka_0.1.4_x64-setup.exe`,
  `${UPDATES}:8443/velka-launcher/artifacts/x.exe`, 'http://updates.kelu-velka.gg/velka-launcher/artifacts/x.exe',
  'HTTPS://UPDATES.KELU-VELKA.GG/velka-launcher/artifacts/x.exe', `${UPDATES}./velka-launcher/artifacts/x.exe`,
  'https://evil.updates.kelu-velka.gg/velka-launcher/artifacts/x.exe',
  'https://updates.kelu-velka.gg.evil.com/velka-launcher/artifacts/x.exe',
  'https://u@updates.kelu-velka.gg/velka-launcher/artifacts/x.exe', `${UPDATES}/velka-launcher/artifacts/x.exe?x=1`,
  `${UPDATES}/velka-launcher/artifacts/x.exe?`, `${UPDATES}/velka-launcher/artifacts/x.exe#`,
  `${UPDATES}/velka-launcher/latest.json`, `${UPDATES}/velka-launcher/artifacts/../latest.json`,
  `${UPDATES}/velka-launcher/artifacts/%2e%2e/latest.json`, `${UPDATES}/velka-launcher/artifacts/%2E./x`,
  `${UPDATES}/velka-launcher/artifacts/.%2E/x`, `${UPDATES}/velka-launcher/artifacts/./x.exe`,
  `${UPDATES}/velka-launcher/artifacts`, `${UPDATES}/velka-launcher/artifacts/`,
  `${UPDATES}/velka-launcher//artifacts/x.exe`, `${UPDATES}\\velka-launcher\\artifacts\\x.exe`,
  `${UPDATES}/velka-launcher/artifacts/x%20y.exe`, `${UPDATES}/velka-launcher/artifacts/x y.exe`,
  `${UPDATES}/velka-launcher/{{target}}/{{arch}}/{{current_version}}`,
  `${UPDATES}/velka-launcher/%7B%7Btarget%7D%7D/latest.json`,
];

// Sign-in page bases (the query pairs are appended separately, below).
const signInPages = [
  `${WEB}/launcher/authorize`, `${WEB}/en/launcher/authorize`, `${WEB}/es/launcher/authorize`,
  'http://127.0.0.1:47611/launcher/authorize',
];

// Request targets of the loopback callback, parsed as "http://127.0.0.1" + target.
const callbackTargets = [
  '/callback?code=abc&state=S', '/x/../callback?code=abc&state=S', '/./callback?code=a&state=S', '/Callback?code=a',
  '/callback/?code=a', '/callback#frag', '/callback?code=a#frag', 'http://evil/callback?code=a',
  'http://127.0.0.1/callback?code=a', '/%63allback', '/callback%3Fcode=1', '//callback', '///callback',
  '/callback?code=a+b%20c&state=S', '*', '', '/callback\\..', '/%2e%2e/callback', '/%2E/callback',
  '\\callback', '/call\tback?code=a', '/callback?state=%FF', '/callback?code=%zz', '/callback?',
  '/callback??code=a', '/callback?code=a&code=b', '/callback?%63ode=x&state=S', '/ca%6Cback', '/callback;x',
  ':8080/callback', '@evil/callback', '/callback?code="<x>"&state=\'s\'', '/callback?code=Олег',
  '/callback?code=\u0001', '/callback?code=\u007f', '/callback/../../../etc/passwd',
];

// Tricky inputs of our own: the corners of the standard.
const tricky = [
  // schemes
  'HTTP://example.com', 'hTtPs://Example.COM/', 'http:example.com', 'http:/example.com', 'http:///example.com',
  'http:\\\\example.com', 'sc:', 'sc:/', 'sc://', 'sc:///', 'sc://x', 'sc://x/', 'sc:x', 'a+b-c.d://x',
  '1http://x', '+http://x', 'ht tp://x', 'http//x', ':x', 'x:', 'steam://connect/203.0.113.5:27015',
  'steam://run/730//+connect 1.2.3.4', 'mailto:Team@Kelu-Velka.gg?subject=Hi there#x', 'tel:+380 44 123',
  'urn:isbn:0451450523', 'ws://h', 'wss://h:443', 'ws://h:80/x', 'ftp://h:21/x', 'ftp://h:22/x', 'http://h:80',
  'http://h:443', 'https://h:80', 'sc://h:80', 'sc://h:0', 'sc://h:', 'sc://h:65536', 'sc://h:99999999999999999999',
  // whitespace and controls
  '\u0000http://h/\u0001', '\u001f http://h \u001f', 'http://h/a b', 'http://h/a\tb', 'http://h/a\nb', 'http://h/a\rb',
  'http://h/\u0000', 'http://h/\u007f', 'http://h?\u0000', 'http://h#\u0000', 'http://h/\u00a0', 'http://h/\uFFFD',
  'http://h/\u{1F600}', 'http://h/ü?ü#ü', 'sc:ü', 'sc://h/ü', 'sc:a b', 'sc:a b ', 'sc: a\u0001',
  // userinfo
  'http://user:pass@h/', 'http://user@h', 'http://:pass@h', 'http://user:@h', 'http://@h', 'http://:@h',
  'http://a:b:c@h', 'http://a@b@h', 'http://a:b@c:d@h/', 'http://u s:p s@h', 'http://u%20s@h', 'http://ü:ü@h',
  'http://a;b=c@h', 'http://a[b]^|@h', 'http://a/b@h', 'http://a?b@h', 'http://a#b@h', 'http://a\\b@h', 'sc://a\\b@h',
  'http://u@', 'http://u@:80', 'http://@/', 'http://u:p@/x', 'sc://u@', 'sc://u:p@h:1/x', 'http://\'"<>`{}@h',
  // hosts
  'http://EXAMPLE.com', 'http://ex%41mple.com', 'http://ex%2541mple.com', 'http://ex%2emple.com', 'http://a..b',
  'http://.a', 'http://a.', 'http://..', 'http://-a-.b-', 'http://a_b.c', 'http://a*b', 'http://a!b$c&d\'e(f)g',
  'http://a,b;c=d+e', 'http://a~b', 'http://a`b', 'http://a{b}', 'http://a"b', 'http://a%b', 'http://a%25b',
  'http://a%00b', 'http://a%7Fb', 'http://a%20b', 'http://a b', 'http://a<b', 'http://a>b', 'http://a^b',
  'http://a|b', 'http://a%7Cb', 'http://a[b', 'http://a]b', 'http://[a]', 'http://[', 'http://]', 'http://[]',
  'http://a\u0001b', 'http://a\u007fb', 'sc://a b', 'sc://a%20b', 'sc://a^b', 'sc://a|b', 'sc://a<b', 'sc://a%b',
  'sc://a"b', 'sc://a{b}', 'sc://ü', 'sc://%C3%BC', 'sc://EXAMPLE.com', 'sc://[::1]', 'sc://[::1', 'sc://[x]',
  'sc://a\u007fb', 'http://xn--', 'http://xn--a', 'http://xn--a.com', 'http://XN--A.com', 'http://a.xn-b.com',
  'http://xn-a.com', 'http://abc.xn', 'sc://xn--', 'sc://xn--abc', 'http://xn--abc-',
  // IPv4
  'http://127.1', 'http://127.0.1', 'http://127.0.0.1', 'http://127.0.0.1.', 'http://127.0.0.1..', 'http://0x7f.1',
  'http://0X7F.1', 'http://0177.1', 'http://017700000001', 'http://0x7f000001', 'http://2130706433', 'http://4294967295',
  'http://4294967296', 'http://0x100000000', 'http://0xffffffff', 'http://256', 'http://1.256', 'http://1.2.65536',
  'http://1.2.65535', 'http://1.16777215', 'http://1.16777216', 'http://256.1.1.1', 'http://1.2.3.256',
  'http://1.2.3.4.5', 'http://1.2.3.09', 'http://1.2.3.08', 'http://1.2.3.07', 'http://09', 'http://0x',
  'http://0x.0x.0x.0x', 'http://0.0.0.0', 'http://0', 'http://00', 'http://0x0', 'http://1.2.3.4x', 'http://x1.2.3.4',
  'http://1.2.3.0x', 'http://foo.09', 'http://foo.0x', 'http://foo.0xg', 'http://foo.1', 'http://1.foo',
  'http://foo.1.', 'http://foo.1..', 'http://1..2', 'http://.1', 'http://1.2.3.4%2e', 'http://%31.%32.%33.%34',
  'http://%30x7f.1', 'http://0x%37f.1', 'http://999999999999999999999', 'http://0x99999999999',
  'http://000000000000000000000000000000177.1', 'sc://127.1', 'sc://0x7f.1',
  // IPv6
  'http://[::]', 'http://[::1]', 'http://[::1]:80', 'http://[::1]:8080', 'http://[0:0:0:0:0:0:0:1]',
  'http://[0:0:0:0:0:0:0:0]', 'http://[1:2:3:4:5:6:7:8]', 'http://[1:2:3:4:5:6:7::]', 'http://[::2:3:4:5:6:7:8]',
  'http://[1::8]', 'http://[1:0:0:4:0:0:0:8]', 'http://[1:0:0:0:5:0:0:0]', 'http://[1:0:0:4:5:0:0:8]',
  'http://[0:0:1:0:0:1:0:0]', 'http://[::1:0:0:0]', 'http://[1::]', 'http://[1:0::]', 'http://[ABCD::EF01]',
  'http://[abcd:ef01:2345:6789:abcd:ef01:2345:6789]', 'http://[00001::]', 'http://[0001::]', 'http://[1:::2]',
  'http://[1::2::3]', 'http://[:1]', 'http://[1:]', 'http://[1:2:3:4:5:6:7:8:9]', 'http://[1:2:3:4:5:6:7]',
  'http://[::ffff:1.2.3.4]', 'http://[::ffff:127.0.0.1]', 'http://[::1.2.3.4]', 'http://[1:2:3:4:5:6:1.2.3.4]',
  'http://[1:2:3:4:5:6:7:1.2.3.4]', 'http://[::1.2.3]', 'http://[::1.2.3.4.5]', 'http://[::1.2.3.256]',
  'http://[::1.2.3.04]', 'http://[::1.2.3.0]', 'http://[::.1.2.3]', 'http://[::1.2..3]', 'http://[::1.]',
  'http://[::1%25eth0]', 'http://[::1]x', 'http://x[::1]', 'http://[::1]:', 'http://[::1]]', 'http://[[::1]]',
  'http://[::1%5D', 'http://[g::]', 'http://[ ::1]', 'http://[::1]/x', 'http://[::1]?q', 'http://[::1]#f',
  // ports
  'http://h:0', 'http://h:00080', 'http://h:80x', 'http://h:x', 'http://h: 80', 'http://h:8 0', 'http://h:+80',
  'http://h:65535', 'http://h:65536', 'http://h:999999999999999999999999', 'http://h::80', 'http://h:80:80',
  'http://:80', 'http://h:80?x', 'http://h:80#x', 'http://h:80\\x',
  // paths and dot segments
  'http://h', 'http://h/', 'http://h//', 'http://h/a/b/c', 'http://h/a/./b', 'http://h/a/../b', 'http://h/../b',
  'http://h/a/..', 'http://h/a/.', 'http://h/a/%2e', 'http://h/a/%2E%2E', 'http://h/a/.%2e/b', 'http://h/a/%2e./b',
  'http://h/a/..%2f', 'http://h/a/...', 'http://h/a/.../b', 'http://h/a/..b', 'http://h/a/b..', 'http://h/.x',
  'http://h/a\\b', 'http://h/a\\..\\b', 'http://h/a%5c..%5cb', 'http://h/%7e', 'http://h/~', 'http://h/a%2Fb',
  'http://h/a?b', 'http://h/a%3Fb', 'http://h/a#b', 'http://h/{}', 'http://h/`', 'http://h/"<>', 'http://h/^|',
  'http://h/[]', 'http://h/\'', 'http://h/%', 'http://h/%zz', 'http://h/%A', 'http://h/;=@:,+$&!*()',
  'sc://h/a/../b', 'sc://h/..', 'sc://h/.', 'sc://h', 'sc://h/a\\..\\b', 'sc:/a/../b', 'sc:/..', 'sc:/../x',
  'sc:/.//x', 'sc:/..//x', 'sc:/a/..//x', 'sc:/x//y', 'sc:x/../y', 'sc://h//x', 'sc:/%2e%2e/x',
  // queries and fragments
  'http://h?', 'http://h#', 'http://h?#', 'http://h/?a=b&c=d', 'http://h?a b', 'http://h?a"b', 'http://h?a#b#c',
  'http://h?a<b>', 'http://h?a\'b', 'sc://h?a\'b', 'http://h?a`b', 'http://h?a{b}', 'http://h?ü', 'http://h?%',
  'http://h?%zz', 'http://h?a?b', 'http://h#a b', 'http://h#a"b', 'http://h#a<b>', 'http://h#a`b', 'http://h#a\'b',
  'http://h#a#b', 'http://h#ü', 'http://h#%', 'http://h#?', 'sc:x?a b#c d', 'sc:x#a`b',
  // file
  'file:', 'file:/', 'file://', 'file:///', 'file:x', 'file:/x', 'file://x', 'file:///x', 'file:////x',
  'file://localhost/x', 'file://LOCALHOST/x', 'file://localhost./x', 'file://h/x', 'file://H/x', 'file://h:80/x',
  'file://u@h/x', 'file:///C:/x', 'file:///C|/x', 'file:///C:', 'file:C:/x', 'file:/C:/x', 'file://C:/x',
  'file://C|/x', 'file:///C:/../x', 'file:///C:/x/../..', 'file:///c:/x', 'file://h/C:/x', 'file:\\\\h\\x',
  'file:?q', 'file:#f', 'file://[::1]/x', 'file://127.1/x', 'file://1.2.3.4.5/x', 'file:///a/%2e%2e/b',
  // the URL Standard's 2025 changes: "^" in the path percent-encode set, and an opaque path's space
  // before "?" or "#" written as "%20" (so that the path keeps it when the query or fragment goes)
  'http://h/a^b', 'https://kelu-velka.gg/x^y?^#^', 'sc://h/^', 'sc:/a^b', 'file:///a^b', 'sc:a^b',
  'sc:a ?q', 'sc:a  ?q', 'sc:a #f', 'sc:a ?q #f', 'sc:a %20?q', 'sc:a \t?q', 'sc: ?q', 'sc:a b c',
  'mailto:x ?subject=hi', 'javascript:void(0) #x', 'data:text/plain,a b ?c',
];

// Every printable ASCII character in each part, so that every percent-encode set is checked whole.
const ascii = Array.from({ length: 0x7f - 0x20 }, (_, i) => String.fromCharCode(0x20 + i)).join('');
const userinfoAscii = ascii.replace(/[@/?#\\]/g, '');
const everyAscii = [
  `http://h/${ascii}`, `sc://h/${ascii}`, `http://h/?${ascii}`, `sc://h/?${ascii}`, `http://h/#${ascii}`,
  `sc:${ascii}`, `http://${userinfoAscii}@h/`, `sc://${userinfoAscii}@h/`,
];

// Relative references resolved against a few bases.
const relativeRefs = [
  '', '.', '..', '../..', '../../..', './x', '../x', '/x', '//x', '///x', '//x/y', 'x', 'x/', 'x/.', 'x/..',
  '?', '?q', '#', '#f', '?q#f', 'g;x?y#s', '\\x', '\\\\x', '/\\x', ';x', '%2e', '%2e%2e/x', 'x:', 'x:y', 'c:',
  'C|/x', '/C:/x', 'http:', 'http:x', 'http:/x', 'http://x', 'https:x', 'sc:x', ' x ', '\tx\n', '..%2f',
  'ü', '/%zz', '//', '//@', '//u@x', '//[::1]', '//:80',
];
const relativeBases = [
  'http://a/b/c/d;p?q', 'https://kelu-velka.gg/uk/news/', 'sc://h/a/b', 'sc:/a/b', 'file:///C:/a/b', 'file://h/a/b',
  'http://a', 'mailto:x?y#z',
];

// Cases where the resolution rules bite hardest, one base each.
const relativeOnce = [
  ['/callback', LOOPBACK], ['#x', 'sc:opaque'], ['#x', 'mailto:x?y'], ['?x', 'sc:opaque'], ['x', 'sc:opaque'],
  ['', 'sc:opaque#y'], ['http://h', 'sc:opaque'], ['//h', 'file:///x'], ['/x', 'file://h/C:/y'], ['x', 'file://h/C:/'],
  ['C:', 'file:///D:/x'], ['/', 'file:///C:/x'], ['..', 'file:///C:/'], ['/..', 'file:///C:'], ['..', 'file:///C:'],
  ['x', 'http://h'], ['../../../../x', 'http://h/a/b'], ['https://h2/x', 'http://h'], ['sc://x', 'http://h'],
  ['x^y', 'http://a/b/c/d;p?q'], ['^', 'sc://h/a'], ['#x', 'sc:a b ?q'],
];

// Rows where our answer is deliberately not the reference's: [input, base, reason, ours], where `ours`
// is null when we refuse the input, else the fields in which our answer differs from the reference's.
//
// International host names: mapping them takes the IDNA (UTS #46) tables, which the launcher does not
// carry; none of its hosts needs them, so it refuses them.
const NON_ASCII_HOST = 'non-ASCII host name: IDNA mapping is not implemented; such hosts are refused';
const PUNYCODE_HOST = 'xn-- (Punycode) label: checking it takes the IDNA tables; such hosts are refused';
export const DEVIATIONS = [
  ['http://１.２', undefined, NON_ASCII_HOST, null],
  ['http://faß.de', undefined, NON_ASCII_HOST, null],
  ['http://Кelu-velka.gg', undefined, NON_ASCII_HOST, null],
  ['http://%C3%BC.com', undefined, NON_ASCII_HOST, null],
  ['http://%EF%BB%BFexample.com', undefined, NON_ASCII_HOST, null],
  ['http://exa\u00admple.com', undefined, NON_ASCII_HOST, null],
  ['http://example\u3002com', undefined, NON_ASCII_HOST, null],
  ['https://ｋｅｌｕ-velka.gg', undefined, NON_ASCII_HOST, null],
  ['http://xn--ls8h', undefined, PUNYCODE_HOST, null],
  ['http://XN--ZCA.de', undefined, PUNYCODE_HOST, null],
  ['http://a.xn--ls8h.com', undefined, PUNYCODE_HOST, null],
];

// Where Node 20's URL (ada 2.9.2) departs from the standard, beyond the 2025 changes: an empty last
// segment after a final ".." in a non-special path, and relative references against a base with an
// opaque path. The table notes Node's answer on these rows (see generate.mjs).
const nodeDepartures = [
  'sc://h/..', 'sc:/..', ['../..', 'sc://h/a/b'], ['../../..', 'sc://h/a/b'], ['../..', 'sc:/a/b'],
  ['../../..', 'sc:/a/b'], ['?q#f', 'mailto:x?y#z'], ['g;x?y#s', 'mailto:x?y#z'],
];

// Every URL row: an input, or [input, base].
export const URL_INPUTS = [
  ...serviceBases, ...paymentLinks, ...updateLinks, ...signInPages,
  ...callbackTargets.map((target) => LOOPBACK + target), ...tricky, ...everyAscii,
  ...DEVIATIONS.map(([input, base]) => (base === undefined ? input : [input, base])), ...nodeDepartures,
  ...relativeBases.flatMap((base) => relativeRefs.map((ref) => [ref, base])), ...relativeOnce,
];

// Query pairs appended to a URL as URLSearchParams.append does.
export const APPENDS = [
  { input: `${WEB}/launcher/authorize`, pairs: [
    ['redirect_uri', 'http://127.0.0.1:53412/callback'], ['code_challenge', 'E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM'],
    ['code_challenge_method', 'S256'], ['state', 'mVx3_kQ9-Lp0aZr7TnYb2cDwEf4GhJuI'],
    ['device', 'Лаунчер (Windows, DESKTOP01home)']] },
  { input: `${WEB}/en/launcher/authorize`, pairs: [['device', 'Лаунчер (Windows)'], ['x', 'a b+c&d=e']] },
  { input: 'http://h/p?a=b c&d=%zz', pairs: [['e', 'f']] },
  { input: 'http://h/p?', pairs: [['a', '']] },
  { input: 'http://h/p#frag', pairs: [['a', '1'], ['a', '2']] },
  { input: 'sc://h/p?x=1', pairs: [['k', 'v\'']] },
  { input: 'http://h/p?a+b=%41', pairs: [['~', '*-._!\'()']] },
  { input: 'mailto:x', pairs: [['subject', 'hi there']] },
  { input: 'sc:a ?q', pairs: [['k', 'v']] },
];

// application/x-www-form-urlencoded: lists of pairs to serialise, and texts to parse.
export const FORM_SERIALIZE = [
  [], [['a', 'b']], [['a', 'b'], ['c', 'd']], [['', '']], [['a b', 'c+d']], [['a=b&c', 'd%e']],
  [[ascii, ascii]], [['\u0000\u0001\u001f\u007f', '\t\n\r']], [['ключ', 'значення']], [['emoji', '\u{1F600}']],
  [['é', '\u00a0\uFEFF\uFFFD']], [['redirect_uri', 'http://127.0.0.1:53412/callback']],
  [['device', 'Лаунчер (Windows, DESKTOP01home)']], [['state', 'mVx3_kQ9-Lp0aZr7TnYb2cDwEf4GhJuI']],
  [['code', 'a'], ['code', 'b']],
];
export const FORM_PARSE = [
  '', 'a=b', 'a=b&c=d', '&&a=b&&', '&', '=', '==', 'a', 'a=', '=b', 'a==b', 'a=b=c', 'a+b=c+d', '+%2B+', '%20+%20',
  '%41%2', '%', '%%', '%zz', 'a=%', 'a=%4', '%4g', '%FF', '%E2%82', '%E2%82%AC', '%F0%9F%98%80', '%F0%9F%98',
  '%C3%28', '%ED%A0%80', '%F4%90%80%80', '%C0%AF', '%EF%BB%BFa=b', '%80', '%C2', '%E0%80%80', '%F8%88%80%80%80',
  'é=ü', 'ключ=значення', 'a;b=c', 'a=b;c=d', 'code=a&code=b', '%63ode=x&state=S', 'code=a+b%20c&state=S',
  'error=access_denied&state=S&code=c', 'state=%FF%FE', 'a=%00b', 'a=\u0000', '?a=b', '??a=b', 'a=b#c', 'a&b&c',
  // Node 20's URLSearchParams mangles a raw non-ASCII character after an ill-formed percent-encoded
  // byte; the standard decodes it unchanged (the table notes Node's answer)
  '%ED\u{1F600}', 'a=%F0ü',
];

// Form texts where we deliberately differ from the reference: [input, reason, our pairs]. None today.
export const FORM_PARSE_DEVIATIONS = [];

// Texts for the component percent-encode set, which encodes exactly what encodeURIComponent encodes.
export const COMPONENT_ENCODE = [
  ascii, '\u0000\u0001\u001f\u007f', 'ключ значення', '\u{1F600}\u00a0\uFFFD', 'a+b&c=d/e?f#g%41',
];
