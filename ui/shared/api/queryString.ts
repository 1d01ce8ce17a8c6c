export type QueryParams = Readonly<Record<string, string | number | boolean | null | undefined>>;

// "?a=1&b=x+y" from the entries that carry a value, in insertion order; "" when none does.
export function queryString(params: QueryParams): string {
  const search = new URLSearchParams();
  for (const [key, value] of Object.entries(params)) {
    if (value === null || value === undefined || value === '') continue;
    search.append(key, String(value));
  }
  const text = search.toString();
  return text ? `?${text}` : '';
}
