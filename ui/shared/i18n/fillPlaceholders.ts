export type TextParams = Readonly<Record<string, unknown>>;

// Fills every "{name}" whose name is one of params' own keys, in one pass: a value that itself holds braces
// is not filled again, and inherited names such as "constructor" are never taken from the prototype.
export function fillPlaceholders(text: string, params?: TextParams): string {
  if (!params) return text;
  return text.replace(/\{(\w+)\}/g, (whole, name: string) =>
    Object.hasOwn(params, name) ? String(params[name]) : whole,
  );
}
