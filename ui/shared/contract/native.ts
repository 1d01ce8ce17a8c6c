import { z } from 'zod/mini';
import { GameId, LaunchRecordOutcome } from './enums';
import { Int, Time } from './primitives';

// Records that the native side exchanges with the platform; the interface only needs their shapes.
export const LaunchDescriptor = z.object({
  serverId: z.string(),
  gameId: GameId,
  steamAppId: z.nullable(Int),
  method: z.enum(['steam_uri', 'manual_address']),
  uri: z.nullable(z.string()),
  host: z.string(),
  port: Int,
  note: z.string(),
  ping: z.nullable(z.object({ protocol: z.enum(['a2s', 'tcp']), port: Int })),
});
export type LaunchDescriptor = z.infer<typeof LaunchDescriptor>;

export const LaunchRecord = z.object({
  serverId: z.uuid(),
  outcome: LaunchRecordOutcome,
  detail: z.optional(z.string().check(z.maxLength(500))),
});
export type LaunchRecord = z.infer<typeof LaunchRecord>;

export const LauncherAuthorizeRequest = z.object({
  redirectUri: z.string().check(
    z.regex(/^http:\/\/127\.0\.0\.1:\d{2,5}\/callback$/, {
      message: 'Дозволено лише локальну адресу лаунчера',
    }),
  ),
  codeChallenge: z.string().check(z.regex(/^[A-Za-z0-9_-]{43,128}$/)),
  codeChallengeMethod: z.literal('S256'),
  state: z.string().check(z.minLength(16), z.maxLength(128)),
  deviceName: z.optional(z.string().check(z.trim(), z.maxLength(64))),
});
export type LauncherAuthorizeRequest = z.infer<typeof LauncherAuthorizeRequest>;

export const TokenExchangeRequest = z.object({
  code: z.string().check(z.minLength(20), z.maxLength(200)),
  codeVerifier: z.string().check(z.regex(/^[A-Za-z0-9._~-]{43,128}$/)),
  redirectUri: z.string(),
});
export type TokenExchangeRequest = z.infer<typeof TokenExchangeRequest>;

export const TokenExchangeReply = z.object({ accessToken: z.string(), expiresAt: Time });
export type TokenExchangeReply = z.infer<typeof TokenExchangeReply>;
