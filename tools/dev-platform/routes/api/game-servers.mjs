// Loopback stand-ins for the community's game servers, so that the launcher's latency probes have
// something real to measure: a UDP responder answering the Source engine's A2S_INFO query for servers
// pinged over "a2s", a TCP listener for servers pinged over "tcp". Each is started the first time the
// server's launch descriptor is asked for, on a free loopback port, and lives as long as the stand-in.
//
// An online server answers after a delay: its `status.backendRttMs` from the data, or the scenario
// switch `gameDelayMs` for every server. An offline server does not answer: its UDP responder stays
// silent and its TCP port refuses connections. The delay applies to A2S replies only: a TCP connect is
// completed by the kernel, which a user-space listener cannot hold back.
//
// The sockets are unref'ed: they never keep a test process alive after its HTTP server has closed.
import dgram from 'node:dgram';
import net from 'node:net';

const HOST = '127.0.0.1';
const A2S_QUERY = Buffer.concat([Buffer.from([0xff, 0xff, 0xff, 0xff, 0x54]), Buffer.from('Source Engine Query\0', 'latin1')]);
const SINGLE_PACKET = Buffer.from([0xff, 0xff, 0xff, 0xff]);
const STEAM_APP_IDS = { rust: 252490, cs2: 730 };

/** The delay before an A2S reply: the scenario's `gameDelayMs` when set, else the server's own. */
export function replyDelayMs(platform, server) {
  const forced = platform.scenario.gameDelayMs;
  if (Number.isInteger(forced) && forced >= 0) return forced;
  return server.status.backendRttMs ?? 0;
}

const cString = (text) => Buffer.from(`${text ?? ''}\0`, 'utf8');

/** The A2S_INFO reply ('I') of the Source engine query protocol, filled from the server's record. */
export function infoReply(server) {
  const numbers = (values) => Buffer.from(values);
  const appId = Buffer.alloc(2);
  appId.writeUInt16LE((STEAM_APP_IDS[server.gameId] ?? 0) & 0xffff);
  return Buffer.concat([
    SINGLE_PACKET,
    numbers([0x49, 17]),
    cString(server.name),
    cString(server.status.map),
    cString(server.gameId),
    cString(server.name),
    appId,
    numbers([server.status.players ?? 0, server.status.maxPlayers ?? 0, 0, 0x64, 0x6c, 0, 1]),
    cString(server.status.version),
    numbers([0]),
  ]);
}

// Rust servers ask for a challenge first, as the real ones do: the query is answered with 'A' and four
// challenge bytes, and the query repeated with those bytes appended gets the info reply.
function a2sReplyTo(datagram, server, challenge) {
  if (datagram.length < A2S_QUERY.length || !datagram.subarray(0, A2S_QUERY.length).equals(A2S_QUERY)) return null;
  if (server.gameId !== 'rust') return infoReply(server);
  const offered = datagram.subarray(A2S_QUERY.length);
  if (offered.length === 4 && offered.equals(challenge)) return infoReply(server);
  return Buffer.concat([SINGLE_PACKET, Buffer.from([0x41]), challenge]);
}

function startA2sResponder(platform, server) {
  const socket = dgram.createSocket('udp4');
  const challenge = Buffer.from([0x4b, 0x56, server.id.charCodeAt(0), server.id.charCodeAt(1)]);
  socket.on('message', (datagram, from) => {
    if (!server.status.online) return;
    const reply = a2sReplyTo(datagram, server, challenge);
    if (!reply) return;
    setTimeout(() => socket.send(reply, from.port, from.address, () => {}), replyDelayMs(platform, server)).unref();
  });
  return new Promise((resolve, reject) => {
    socket.once('error', reject);
    socket.bind(0, HOST, () => {
      socket.off('error', reject);
      // A reply that cannot be sent is reported to its send callback; nothing else can fail here.
      socket.on('error', () => {});
      socket.unref();
      resolve({ protocol: 'a2s', port: socket.address().port, close: () => socket.close() });
    });
  });
}

function listen(server) {
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, HOST, () => resolve(server.address().port));
  });
}

async function startTcpListener(server) {
  const listener = net.createServer((connection) => connection.destroy());
  const port = await listen(listener);
  // An offline server keeps the port it was given but listens no more: connects are refused.
  if (!server.status.online) {
    await new Promise((resolve) => listener.close(resolve));
    return { protocol: 'tcp', port, close: () => {} };
  }
  listener.unref();
  return { protocol: 'tcp', port, close: () => listener.close() };
}

function running(platform) {
  platform.state.gameServers ??= new Map();
  return platform.state.gameServers;
}

/**
 * The game server of `server` as the launcher probes it, started on first use:
 * {protocol: 'a2s' | 'tcp', port}. Null for a server without connect data (the demo entries).
 */
export async function gameServer(platform, server) {
  if (!server.connect?.ping) return null;
  const table = running(platform);
  if (!table.has(server.id)) {
    const started =
      server.connect.ping.protocol === 'a2s' ? startA2sResponder(platform, server) : startTcpListener(server);
    // A failed start is not remembered: the next request tries again.
    table.set(server.id, started.catch((error) => (table.delete(server.id), Promise.reject(error))));
  }
  const { protocol, port } = await table.get(server.id);
  return { protocol, port };
}

/** Stops every game server of this stand-in (tests that start many stand-ins in one process). */
export async function stopGameServers(platform) {
  const table = running(platform);
  const started = await Promise.allSettled(table.values());
  table.clear();
  for (const s of started) if (s.status === 'fulfilled') s.value.close();
}
