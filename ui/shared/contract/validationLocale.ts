import { z } from 'zod/mini';
import { uk } from 'zod/locales';

// Validation messages in Ukrainian, like the rest of the shared package. The launcher never shows them.
export function switchValidationMessagesToUkrainian(): void {
  z.config(uk());
}
