// Accounts of the stand-in and what each one starts with: favourites, cart, launch history, the last time
// the news were seen, and bans. An account without `user.createdAt` was created `createdAgo` before the
// stand-in started. Ivanka is the well-stocked account; Marek is new and has nothing yet.
import { MIN, HOUR, DAY } from './time.mjs';

export const IVANKA_ID = '0d0d383f-5e87-4520-be58-9990710be206';
export const MAREK_ID = 'dbb79cbc-401f-4ad3-9ccd-3ccd7b834b96';

const server = {
  rustMain: '8245f60a-1c3e-4284-b553-374f45068244',
  rust2x: 'cae768d0-ccfb-4548-826f-2a894fba322a',
  northwind: '233749c7-fb44-408e-854f-fff8142523c0',
  cs2Retake: '8dd3f374-412a-4da7-86ce-28249303b159',
  cs2Dm: '43672c7a-b56b-4c7d-a315-4fdf719417de',
  survival: 'f3c4c4d4-6156-4434-b07e-26523070d1ce',
  kraina: '1a0f7ce8-aafb-4a47-b4b0-1ffc3ac7b4f5',
};

export const accounts = [
  {
    user: {
      id: IVANKA_ID,
      email: 'ivanka.hrytsenko@mail.test',
      displayName: 'Ivanka',
      role: 'user',
      locale: 'uk',
      emailVerified: true,
      mfaEnabled: true,
      passkeyCount: 1,
      linkedAccounts: [
        { provider: 'steam', externalId: '76561198040215593', displayName: 'ivanka_hr', linkedAt: '2024-04-02T17:41:09.000Z' },
      ],
      wipeEmails: true,
      createdAt: '2024-03-18T10:22:31.000Z',
      bio: 'Граю в Rust з 2017-го. Шукаю команду на вайп у четвер.',
      profileAccent: 'cyan',
      avatarDataUrl: null,
    },
    // A server ban that applies to the CS2 Retake server, and an old one that has ended (`endsIn` null:
    // permanent).
    bans: [
      { code: 'R-4821', scope: 'server', serverId: server.cs2Retake, gameId: 'cs2', endsIn: 5 * DAY },
      { code: 'R-3310', scope: 'server', serverId: server.rustMain, gameId: 'rust', endsIn: -60 * DAY },
    ],
    favorites: [server.rustMain, server.survival, server.northwind],
    newsSeenAgo: 2 * DAY,
    // Newest first, as the history is answered.
    launches: [
      { serverId: server.rustMain, outcome: 'launch_requested', ago: 1 * HOUR },
      { serverId: server.cs2Retake, outcome: 'client_missing', detail: 'game', ago: 3 * HOUR },
      { serverId: server.rustMain, outcome: 'launch_requested', ago: 1 * DAY },
      { serverId: server.survival, outcome: 'launch_requested', detail: 'manual_address', ago: 2 * DAY },
      { serverId: server.cs2Dm, outcome: 'failed', detail: 'The system refused the link', ago: 3 * DAY },
      { serverId: server.northwind, outcome: 'launch_requested', ago: 4 * DAY },
      { serverId: server.rust2x, outcome: 'launch_requested', ago: 5 * DAY },
      { serverId: server.kraina, outcome: 'launch_requested', detail: 'manual_address', ago: 6 * DAY + 30 * MIN },
    ],
    // The Knight rank needs a linked Minecraft account, which Ivanka does not have: the cart has a problem.
    cart: [
      { productId: '041d090a-6788-4b6d-b284-2ab3d54def85', quantity: 1 },
      { productId: 'a45ea97c-84e0-46a2-9b4c-94b1e841a255', quantity: 1 },
    ],
  },
  {
    user: {
      id: MAREK_ID,
      email: 'marek.duda@mail.test',
      displayName: 'Marek',
      role: 'support',
      locale: 'en',
      emailVerified: false,
      mfaEnabled: false,
      passkeyCount: 0,
      linkedAccounts: [],
      wipeEmails: false,
    },
    createdAgo: 10 * DAY,
    bans: [],
    favorites: [],
    newsSeenAgo: null,
    launches: [],
    cart: [],
  },
];
