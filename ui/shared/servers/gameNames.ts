import type { GameId } from '../contract/enums';

// The games' display names, the same in every language.
export const gameNames: Readonly<Record<GameId, string>> = { rust: 'Rust', minecraft: 'Minecraft', cs2: 'CS2' };

// A game id the platform may add before this build knows it shows as itself.
export function gameName(gameId: string): string {
  return Object.hasOwn(gameNames, gameId) ? gameNames[gameId as GameId] : gameId;
}
