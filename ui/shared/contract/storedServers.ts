import { ServerListItem } from './servers';

// The one run-time check of a platform record: entries of the offline catalog copy, which the page wrote
// itself earlier but which may come from an older build or have been edited. An entry that does not match
// gives null; fields the record does not name are dropped from the accepted copy.
export function parseStoredServer(entry: unknown): ServerListItem | null {
  const result = ServerListItem.safeParse(entry);
  return result.success ? result.data : null;
}
