import type { ReplySchema } from '../contract/replies';

// A success reply that does not match its record fails with the caller's invalid-response error; what failed
// in it is never shown.
export type InvalidReply = () => Error;

export function checkRecord<T>(schema: ReplySchema<T>, reply: unknown, invalid: InvalidReply): T {
  const result = schema.safeParse(reply);
  if (!result.success) throw invalid();
  return result.data as T;
}

// A list keeps the entries that match; one odd entry must not hide the others. Anything but a list, or a
// list none of whose entries match, is invalid as a whole: it must neither read as an empty list nor
// replace a copy saved from a good one.
export function checkList<T>(schema: ReplySchema<T>, reply: unknown, invalid: InvalidReply): T[] {
  if (!Array.isArray(reply)) throw invalid();
  const kept: T[] = [];
  for (const entry of reply) {
    const result = schema.safeParse(entry);
    if (result.success) kept.push(result.data as T);
  }
  if (reply.length > 0 && kept.length === 0) throw invalid();
  return kept;
}
