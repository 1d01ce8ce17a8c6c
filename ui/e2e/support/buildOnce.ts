import { mkdtemp, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { build } from 'vite';
import type { TestProject } from 'vitest/node';
import { uiRoot } from './paths';

declare module 'vitest' {
  export interface ProvidedContext {
    buildDir: string;
  }
}

// Builds the production bundle once for the whole e2e run, into a folder of its own, unless the caller
// already built one (VELKA_E2E_BUILD).
export default async function setup(project: TestProject) {
  const given = process.env.VELKA_E2E_BUILD;
  if (given) {
    project.provide('buildDir', given);
    return;
  }
  const outDir = await mkdtemp(path.join(os.tmpdir(), 'velka-ui-build-'));
  await build({ root: uiRoot, configFile: path.join(uiRoot, 'vite.config.ts'), logLevel: 'warn', build: { outDir } });
  project.provide('buildDir', outDir);
  return async () => {
    await rm(outDir, { recursive: true, force: true });
  };
}
