import type { ReplySchema } from '../contract/replies';

// A success reply that does not match its record. The client turns it into its invalid-response error;
// what failed in it is never shown.
export class InvalidReply extends Error {
  constructor() {
    super('invalid reply');
    this.name = 'InvalidReply';
  }
}

export function checkRecord<T>(schema: ReplySchema<T>, reply: unknown): T {
  const result = schema.safeParse(reply);
  if (!result.success) throw new InvalidReply();
  return result.data as T;
}

// A list keeps the entries that match; one odd entry must not hide the others. Anything but a list, or a
// list none of whose entries match, is invalid as a whole: it must neither read as an empty list nor
// replace a copy saved from a good one.
export function checkList<T>(schema: ReplySchema<T>, reply: unknown): T[] {
  if (!Array.isArray(reply)) throw new InvalidReply();
  const kept: T[] = [];
  for (const entry of reply) {
    const result = schema.safeParse(entry);
    if (result.success) kept.push(result.data as T);
  }
  if (reply.length > 0 && kept.length === 0) throw new InvalidReply();
  return kept;
}
