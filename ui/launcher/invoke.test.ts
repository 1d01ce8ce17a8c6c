import { afterEach, describe, expect, it } from 'vitest';
import { invoke, nativeChannelPresent } from './invoke';

function installChannel(reply: (message: unknown) => unknown) {
  const sent: unknown[] = [];
  (window as unknown as Record<string, unknown>).webkit = {
    messageHandlers: { velka: { postMessage: async (m: unknown) => (sent.push(m), reply(m)) } },
  };
  return sent;
}

afterEach(() => {
  delete (window as unknown as Record<string, unknown>).webkit;
});

describe('invoke', () => {
  it('rejects outside the app', async () => {
    expect(nativeChannelPresent()).toBe(false);
    await expect(invoke('app_info')).rejects.toBe('native channel unavailable');
  });

  it.each([
    [{ ok: true, value: { version: '0.1.3' } }, 'resolves', { version: '0.1.3' }],
    [{ ok: true, value: null }, 'resolves', null],
    [{ ok: false, error: { code: 'network', message: 'x' } }, 'rejects', { code: 'network', message: 'x' }],
    [{ ok: false, error: 'Command x not allowed by ACL' }, 'rejects', 'Command x not allowed by ACL'],
    [42, 'rejects', 'malformed reply'],
    // The launcher's window answers with the envelope's JSON text.
    ['{"ok":true,"value":{"version":"0.1.3"}}', 'resolves', { version: '0.1.3' }],
    ['{"ok":false,"error":{"code":"network","message":"x"}}', 'rejects', { code: 'network', message: 'x' }],
    ['{"ok":false,"error":"Command x not allowed by ACL"}', 'rejects', 'Command x not allowed by ACL'],
    ['{"ok":true', 'rejects', 'malformed reply'],
    ['"ok"', 'rejects', 'malformed reply'],
  ])('maps the envelope %j', async (reply, how, expected) => {
    const sent = installChannel(() => reply);
    const call = invoke('ping_server', { serverId: 's1' });
    if (how === 'resolves') await expect(call).resolves.toEqual(expected);
    else await expect(call).rejects.toEqual(expected);
    expect(sent).toEqual([{ cmd: 'ping_server', args: { serverId: 's1' } }]);
  });

  it('keeps the key order of a text reply', async () => {
    installChannel(() => '{"ok":true,"value":{"version":"0.1.3","os":"windows","arch":"x86_64","apiUrl":"a"}}');
    expect(Object.keys(await invoke('app_info'))).toEqual(['version', 'os', 'arch', 'apiUrl']);
  });
});
