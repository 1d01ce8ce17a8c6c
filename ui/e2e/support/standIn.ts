import { spawn, type ChildProcess } from 'node:child_process';
import path from 'node:path';
import readline from 'node:readline';

export interface StandIn {
  origin: string;
  close: () => Promise<void>;
}

// Starts the local platform stand-in on a free loopback port and waits for its "listening on" line, as long
// as the hook that starts it may take (or until the stand-in ends).
export async function startStandIn(repoRoot: string): Promise<StandIn> {
  const child: ChildProcess = spawn(
    process.execPath,
    [path.join(repoRoot, 'tools/dev-platform/server.mjs'), '--port', '0'],
    { stdio: ['ignore', 'pipe', 'inherit'] },
  );
  const origin = await new Promise<string>((resolve, reject) => {
    const lines = readline.createInterface({ input: child.stdout! });
    lines.on('line', (line) => {
      const match = /^listening on (http:\/\/127\.0\.0\.1:\d+)/.exec(line);
      if (match) resolve(match[1]);
    });
    child.once('exit', (code) => reject(new Error(`the stand-in exited with ${code}`)));
  });
  return {
    origin,
    close: () =>
      new Promise((resolve) => {
        if (child.exitCode !== null) return resolve();
        child.once('exit', () => resolve());
        child.kill('SIGTERM');
      }),
  };
}
