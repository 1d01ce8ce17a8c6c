import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { describe, expect, it } from 'vitest';
import { invoke } from '../invoke';
import { commandNames } from './commands';

// The native side's command table: the names in its kCommands array, in the order written there.
function nativeCommandNames(): string[] {
  const source = readFileSync(resolve(import.meta.dirname, '../../../src/shell/command_table.cpp'), 'utf8');
  const table = /kCommands\s*=\s*\{\{([\s\S]*?)\}\};/.exec(source);
  if (!table) throw new Error('command table not found in command_table.cpp');
  return [...table[1].matchAll(/^\s*\{"([a-z_]+)",/gm)].map((match) => match[1]);
}

describe('command map', () => {
  it('names exactly the commands of the native command table', () => {
    const native = nativeCommandNames();
    expect(native).toHaveLength(15);
    expect([...commandNames].sort()).toEqual([...native].sort());
  });

  it('rejects an unknown name or wrong arguments at compile time', () => {
    // Never called: tsc checks each line below fails to compile.
    const unchecked = () => {
      // @ts-expect-error an unknown command
      void invoke('format_disk');
      // @ts-expect-error a required argument is missing
      void invoke('ping_server');
      // @ts-expect-error an argument under the wrong name
      void invoke('open_site', { url: '/news' });
      // @ts-expect-error a command without arguments takes none
      void invoke('app_info', { verbose: true });
    };
    expect(typeof unchecked).toBe('function');
  });
});
