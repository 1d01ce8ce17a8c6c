// Launch descriptors and the loopback game servers behind them: what the launcher reads to start a game
// and to measure its latency, and that the game servers answer the probes as real ones do.
import { test, after, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import dgram from 'node:dgram';
import net from 'node:net';
import { useStandIn } from './harness.mjs';
import { contract, recordProblems } from './interface-contract.mjs';
import { stopGameServers } from '../routes/api/game-servers.mjs';

const standIn = useStandIn();
after(() => stopGameServers(standIn.platform));
afterEach(() => standIn.scenario({ gameDelayMs: null }));

const SERVER = {
  rustMain: '8245f60a-1c3e-4284-b553-374f45068244',
  rustBuild: '4eda6155-e152-4684-80e0-78c51e95aa91',
  cs2Retake: '8dd3f374-412a-4da7-86ce-28249303b159',
  survival: 'f3c4c4d4-6156-4434-b07e-26523070d1ce',
  skyblock: 'fde236ec-d9ac-4610-8b01-454b61158868',
  demoRust: 'fce4d57b-2e1a-47a0-8cee-cdb3e6d88b7e',
};

const A2S_QUERY = Buffer.concat([Buffer.from([0xff, 0xff, 0xff, 0xff, 0x54]), Buffer.from('Source Engine Query\0')]);

const descriptor = async (id, options) => standIn.request('GET', `/v1/servers/${id}/launch`, options);

// Sends one datagram from a fresh socket and resolves with the first reply.
function ask(port, datagram) {
  const socket = dgram.createSocket('udp4');
  return new Promise((resolve, reject) => {
    socket.on('error', reject);
    socket.on('message', (reply) => {
      socket.close();
      resolve(reply);
    });
    socket.send(datagram, port, '127.0.0.1');
  });
}

function connect(port) {
  return new Promise((resolve) => {
    const socket = net.connect(port, '127.0.0.1');
    socket.on('connect', () => (socket.destroy(), resolve('connected')));
    socket.on('error', (error) => resolve(error.code));
  });
}

test('Rust and CS2 launch through a Steam connect URI, Minecraft by its address; notes in the asked language', async () => {
  const cases = [
    [SERVER.rustMain, 'velka-rust-main', 'en', { gameId: 'rust', steamAppId: 252490, method: 'steam_uri', uri: 'steam://connect/127.0.0.1:28015', port: 28015, protocol: 'a2s' }],
    [SERVER.cs2Retake, 'velka-cs2-retake', 'es', { gameId: 'cs2', steamAppId: 730, method: 'steam_uri', uri: 'steam://connect/127.0.0.1:27015', port: 27015, protocol: 'a2s' }],
    [SERVER.survival, 'velka-survival', 'uk', { gameId: 'minecraft', steamAppId: null, method: 'manual_address', uri: null, port: 25565, protocol: 'tcp' }],
  ];
  for (const [id, slug, locale, want] of cases) {
    const reply = await descriptor(id, { locale });
    assert.equal(reply.status, 200, id);
    const d = reply.json;
    assert.deepEqual(Object.keys(d), ['serverId', 'gameId', 'steamAppId', 'method', 'uri', 'host', 'port', 'note', 'ping']);
    assert.deepEqual(recordProblems(d, contract.LaunchDescriptor), [], id);
    assert.deepEqual(
      { gameId: d.gameId, steamAppId: d.steamAppId, method: d.method, uri: d.uri, port: d.port, protocol: d.ping.protocol },
      want,
    );
    assert.equal(d.serverId, id);
    assert.equal(d.host, '127.0.0.1');
    assert.ok(Number.isInteger(d.ping.port) && d.ping.port > 0);
    const page = (await standIn.request('GET', `/v1/servers/${slug}`, { locale })).json;
    assert.equal(d.note, page.connectInstructions, `${id} ${locale}`);
  }
});

test('a guest gets descriptors; a demo entry answers 409 not_launchable in the language, an unknown id 404', async () => {
  assert.equal((await descriptor(SERVER.rustMain)).status, 200);
  const demo = await descriptor(SERVER.demoRust, { locale: 'en' });
  assert.equal(demo.status, 409);
  assert.deepEqual(demo.json, { error: { code: 'not_launchable', message: 'A demo server cannot be launched.' } });
  const unknown = await descriptor('00000000-0000-4000-8000-000000000000');
  assert.equal(unknown.status, 404);
  assert.equal(unknown.json.error.code, 'server_not_found');
});

test('the same game server answers every descriptor request of a server', async () => {
  const first = (await descriptor(SERVER.cs2Retake)).json.ping;
  const second = (await descriptor(SERVER.cs2Retake)).json.ping;
  assert.deepEqual(first, second);
});

test('an A2S game server answers the info query; Rust asks for its challenge first', async () => {
  await standIn.scenario({ gameDelayMs: 0 });
  const cs2 = (await descriptor(SERVER.cs2Retake)).json.ping.port;
  const info = await ask(cs2, A2S_QUERY);
  assert.deepEqual([...info.subarray(0, 6)], [0xff, 0xff, 0xff, 0xff, 0x49, 17]);
  assert.ok(info.includes(Buffer.from('\0de_mirage\0')), 'the map of the server record');

  const rust = (await descriptor(SERVER.rustMain)).json.ping.port;
  const challenge = await ask(rust, A2S_QUERY);
  assert.equal(challenge.length, 9);
  assert.deepEqual([...challenge.subarray(0, 5)], [0xff, 0xff, 0xff, 0xff, 0x41]);
  const answered = await ask(rust, Buffer.concat([A2S_QUERY, challenge.subarray(5)]));
  assert.equal(answered[4], 0x49);
});

test('an A2S reply waits for the configured delay', async () => {
  await standIn.scenario({ gameDelayMs: 60 });
  const port = (await descriptor(SERVER.cs2Retake)).json.ping.port;
  const started = process.hrtime.bigint();
  await ask(port, A2S_QUERY);
  const elapsedMs = Number(process.hrtime.bigint() - started) / 1e6;
  assert.ok(elapsedMs >= 55, `answered after ${elapsedMs} ms`);
});

test('a TCP game server accepts connects while online and refuses them while offline', async () => {
  const online = (await descriptor(SERVER.survival)).json.ping;
  const offline = (await descriptor(SERVER.skyblock)).json.ping;
  assert.deepEqual([online.protocol, offline.protocol], ['tcp', 'tcp']);
  assert.equal(await connect(online.port), 'connected');
  assert.equal(await connect(offline.port), 'ECONNREFUSED');
});
