// A small deterministic generator: FNV-1a of the seed, then a 32-bit integer finaliser per call. Artwork
// drawn from it looks the same on every run and in every engine.
export function seededRandom(seed: string): () => number {
  let h = 2166136261;
  for (const ch of seed) {
    h = Math.imul(h ^ ch.charCodeAt(0), 16777619);
  }
  return () => {
    h = Math.imul(h ^ (h >>> 15), 2246822507);
    h = Math.imul(h ^ (h >>> 13), 3266489909);
    h ^= h >>> 16;
    return (h >>> 0) / 4294967296;
  };
}
