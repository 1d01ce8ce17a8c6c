// Fixture times are written as offsets from "now" in milliseconds (negative: in the past).
export const MIN = 60_000;
export const HOUR = 60 * MIN;
export const DAY = 24 * HOUR;

export const iso = (ms) => new Date(ms).toISOString();
