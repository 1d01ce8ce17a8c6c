import type { CommandCallArgs, CommandName, CommandResult } from './bridge/commands';

// The page's one way to the native side: post {cmd, args} to the native message handler and resolve
// with its reply envelope. The reply is {ok: true, value} or {ok: false, error}; a failure rejects with
// the raw error value (a CommandError object or a plain text).
//
// The launcher's window answers with the envelope's JSON text, which keeps the keys of every answer in
// the order the native side wrote them; an envelope that is already an object is taken as it is.
// The command map types every call: an unknown name or arguments of the wrong shape do not compile.
type Envelope = { ok: true; value: unknown } | { ok: false; error: unknown };

interface NativeChannel {
  postMessage(message: unknown): Promise<unknown>;
}

function channel(): NativeChannel | undefined {
  const w = window as unknown as { webkit?: { messageHandlers?: { velka?: NativeChannel } } };
  return w.webkit?.messageHandlers?.velka;
}

// True inside the launcher's window, whose host installs the message handler before any script runs.
export function nativeChannelPresent(): boolean {
  return channel() !== undefined;
}

function readEnvelope(reply: unknown): unknown {
  if (typeof reply !== 'string') return reply;
  try {
    return JSON.parse(reply);
  } catch {
    return undefined;
  }
}

export async function invoke<N extends CommandName>(
  cmd: N,
  ...[args]: CommandCallArgs<N>
): Promise<CommandResult<N>> {
  const target = channel();
  if (!target) throw 'native channel unavailable';
  const reply = readEnvelope(await target.postMessage({ cmd, args: { ...args } })) as Envelope;
  if (reply && typeof reply === 'object' && 'ok' in reply) {
    if (reply.ok) return reply.value as CommandResult<N>;
    throw reply.error;
  }
  throw 'malformed reply';
}
