// Extra servers for a large catalog (the benchmark scenario): deterministic records in the same shape as
// servers.mjs, so the n-th generated server is the same on every run.
import { MIN, HOUR, DAY } from './time.mjs';
import { REGIONS } from './contract.mjs';
import { stableUuid } from './ids.mjs';

const games = [
  {
    gameId: 'rust',
    names: ['Frontier', 'Badlands', 'Ironwood', 'Ashfall', 'Saltmarsh', 'Redrock', 'Coldwater', 'Dustbowl'],
    modes: ['vanilla', '2x', '3x', '5x', 'battlefield'],
    maxPlayers: [100, 150, 200, 250],
    version: '2589',
    port: 28100,
    ping: 'a2s',
  },
  {
    gameId: 'cs2',
    names: ['Mirage', 'Anubis', 'Vertigo', 'Ancient', 'Overpass', 'Train', 'Nuke', 'Office'],
    modes: ['retake', 'deathmatch', 'surf', 'bhop', 'arena'],
    maxPlayers: [10, 16, 20, 32],
    version: '1.40.5.3',
    port: 27100,
    ping: 'a2s',
  },
  {
    gameId: 'minecraft',
    names: ['Oakvale', 'Stonehearth', 'Lumen', 'Frostpeak', 'Mossgarden', 'Emberfall', 'Tidecliff', 'Glowshore'],
    modes: ['survival', 'skyblock', 'creative', 'modded', 'anarchy'],
    maxPlayers: [40, 60, 80, 120],
    version: '1.21.4',
    port: 25600,
    ping: 'tcp',
  },
];

const modeTexts = {
  uk: (game, mode, name) => `${name}: ${mode} для ${game} з активною спільнотою та власними подіями.`,
  en: (game, mode, name) => `${name}: ${mode} ${game} with an active community and its own events.`,
  es: (game, mode, name) => `${name}: ${game} ${mode} con una comunidad activa y eventos propios.`,
};
const descriptionTexts = {
  uk: (name) => `Сервер ${name} — частина великого каталогу KELU Velka. Адміністрація на зв'язку щодня з 10:00 до 23:00 за Києвом.`,
  en: (name) => `${name} is part of the large KELU Velka catalog. Admins are around every day from 10:00 to 23:00 Kyiv time.`,
  es: (name) => `${name} forma parte del gran catálogo de KELU Velka. La administración está disponible a diario de 10:00 a 23:00, hora de Kyiv.`,
};
const rulesTexts = {
  uk: '1. Без читів.\n2. Поважайте інших гравців.',
  en: '1. No cheats.\n2. Respect other players.',
  es: '1. Nada de trampas.\n2. Respeta a los demás jugadores.',
};
const gameNames = { rust: 'Rust', cs2: 'CS2', minecraft: 'Minecraft' };

function texts(make) {
  return { uk: make('uk'), en: make('en'), es: make('es') };
}

/** The n-th generated server (n from 0). */
export function generatedServer(n) {
  const game = games[n % games.length];
  const round = Math.floor(n / games.length);
  const base = game.names[round % game.names.length];
  const mode = game.modes[(round + n) % game.modes.length];
  const name = `${base} ${gameNames[game.gameId]} #${round + 1}`;
  const slug = `${base.toLowerCase()}-${game.gameId}-${round + 1}`;
  const maxPlayers = game.maxPlayers[n % game.maxPlayers.length];
  const kind = n % 17 === 5 ? 'offline' : n % 23 === 7 ? 'stale' : n % 29 === 11 ? 'none' : 'live';
  const fill = ((n * 37) % 100) / 100;
  const players = kind === 'live' || kind === 'stale' ? Math.round(maxPlayers * fill) : null;
  return {
    id: stableUuid(`generated-server-${n}`),
    slug,
    gameId: game.gameId,
    name,
    region: REGIONS[n % REGIONS.length],
    mode,
    tags: [mode],
    ownership: n % 9 === 4 ? 'partner' : 'velka',
    partnerName: n % 9 === 4 ? 'Community Partner' : null,
    isDemo: false,
    featured: false,
    createdAgo: (10 + (n % 300)) * DAY,
    lang: 'uk',
    shortDescription: texts((l) => modeTexts[l](gameNames[game.gameId], mode, name)),
    description: texts((l) => descriptionTexts[l](name)),
    rules: { ...rulesTexts },
    status: {
      online: kind === 'live' || kind === 'stale',
      players,
      maxPlayers,
      version: kind === 'none' ? null : game.version,
      map: null,
      backendRttMs: kind === 'live' ? 10 + (n % 80) : null,
      checkedAgo: kind === 'none' ? null : kind === 'stale' ? 30 * MIN : 30_000 + (n % 30) * 1000,
      stale: kind === 'stale',
      source: kind === 'none' ? 'none' : 'live',
      queued: kind === 'live' ? 0 : null,
    },
    wipe:
      game.gameId === 'rust'
        ? {
            lastAgo: (1 + (n % 6)) * DAY,
            nextIn: (1 + ((n * 3) % 6)) * DAY + (n % 24) * HOUR,
            nextSource: 'schedule',
            nextForced: false,
            everyDays: 7,
            description: texts((l) => ({ uk: 'Щотижневий вайп.', en: 'Weekly wipe.', es: 'Wipe semanal.' })[l]),
          }
        : null,
    maintenance: null,
    requiredVersion: game.gameId === 'minecraft' ? game.version : null,
    mods: [],
    connect: { host: '127.0.0.1', port: game.port + round, ping: { protocol: game.ping, port: game.port + round } },
    history: {
      load: fill,
      outages: kind === 'offline' ? [[2 * HOUR, 0, 0]] : [],
      silentFor: kind === 'stale' ? 30 * MIN : 0,
      monitoredFor: kind === 'none' ? 0 : undefined,
    },
  };
}
