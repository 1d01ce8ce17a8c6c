import { z } from 'zod/mini';

// The records use the functional form of the validation library: the interface's script then carries only the
// schema kinds and checks that the records name, not every method of every schema kind.

// Times are ISO 8601 texts, parsed by the standard date parser where they are used; money is integer cents.
export const Time = z.string();
export const Int = z.int();
// Money, player counts, sample counts and durations never go below zero; the integer check already refuses
// what is not finite (a 1e309 in the JSON reads as Infinity).
export const Count = z.int().check(z.nonnegative());
export const Cents = Count;
// A player average or a round-trip time: any finite number from zero up.
export const Amount = z.number().check(z.nonnegative());
// A share of time up, in per cent.
export const Percent = z.number().check(z.gte(0), z.lte(100));
// The share of a slot a server was up, from none to all of it.
export const Ratio = z.number().check(z.gte(0), z.lte(1));
