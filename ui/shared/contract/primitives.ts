import { z } from 'zod';

// Times are ISO 8601 texts, parsed by the standard date parser where they are used; money is integer cents.
export const Time = z.string();
export const Int = z.number().int();
export const Cents = z.number().int();
