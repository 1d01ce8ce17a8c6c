import { z } from 'zod';
import { GameId } from './enums';
import { Int, Time } from './primitives';

// Records that the native side exchanges with the platform; the interface only needs their shapes.
export const LaunchDescriptor = z.object({
  serverId: z.string(),
  gameId: GameId,
  steamAppId: Int.nullable(),
  method: z.enum(['steam_uri', 'manual_address']),
  uri: z.string().nullable(),
  host: z.string(),
  port: Int,
  note: z.string(),
  ping: z.object({ protocol: z.enum(['a2s', 'tcp']), port: Int }).nullable(),
});
export type LaunchDescriptor = z.infer<typeof LaunchDescriptor>;

export const LaunchRecord = z.object({
  serverId: z.uuid(),
  outcome: z.enum(['launch_requested', 'client_missing', 'failed']),
  detail: z.string().max(500).optional(),
});
export type LaunchRecord = z.infer<typeof LaunchRecord>;

export const LauncherAuthorizeRequest = z.object({
  redirectUri: z.string().regex(/^http:\/\/127\.0\.0\.1:\d{2,5}\/callback$/, {
    message: 'Дозволено лише локальну адресу лаунчера',
  }),
  codeChallenge: z.string().regex(/^[A-Za-z0-9_-]{43,128}$/),
  codeChallengeMethod: z.literal('S256'),
  state: z.string().min(16).max(128),
  deviceName: z.string().trim().max(64).optional(),
});
export type LauncherAuthorizeRequest = z.infer<typeof LauncherAuthorizeRequest>;

export const TokenExchangeRequest = z.object({
  code: z.string().min(20).max(200),
  codeVerifier: z.string().regex(/^[A-Za-z0-9._~-]{43,128}$/),
  redirectUri: z.string(),
});
export type TokenExchangeRequest = z.infer<typeof TokenExchangeRequest>;

export const TokenExchangeReply = z.object({ accessToken: z.string(), expiresAt: Time });
export type TokenExchangeReply = z.infer<typeof TokenExchangeReply>;
