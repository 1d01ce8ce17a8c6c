import { z } from 'zod/mini';

// The records use the functional form of the validation library: the interface's script then carries only the
// schema kinds and checks that the records name, not every method of every schema kind.

// Times are ISO 8601 texts, parsed by the standard date parser where they are used; money is integer cents.
export const Time = z.string();
export const Int = z.int();
export const Cents = z.int();
