import { describe, expect, it } from 'vitest';
import { seededRandom } from './seededRandom';

// An independent reference in exact integer arithmetic, so that a slip in the 32-bit tricks shows.
function reference(seed: string, count: number): number[] {
  const M = 2n ** 32n;
  let h = 2166136261n;
  for (const ch of seed) h = ((h ^ BigInt(ch.charCodeAt(0))) * 16777619n) % M;
  const out: number[] = [];
  for (let i = 0; i < count; i++) {
    h = ((h ^ (h >> 15n)) * 2246822507n) % M;
    h = ((h ^ (h >> 13n)) * 3266489909n) % M;
    h = h ^ (h >> 16n);
    out.push(Number(h) / 4294967296);
  }
  return out;
}

describe('seededRandom', () => {
  it.each(['rust', 'minecraft', 'eu-rust-main', '', 'Київ 🚀', 'x'.repeat(300)])(
    'matches the reference sequence for %j',
    (seed) => {
      const next = seededRandom(seed);
      const values = Array.from({ length: 64 }, () => next());
      expect(values).toEqual(reference(seed, 64));
      for (const v of values) {
        expect(v).toBeGreaterThanOrEqual(0);
        expect(v).toBeLessThan(1);
      }
    },
  );

  it('repeats for one seed and differs between seeds', () => {
    expect(seededRandom('rust')()).toBe(seededRandom('rust')());
    expect(seededRandom('rust')()).not.toBe(seededRandom('rust2')());
  });
});
