import type { Locale } from '../contract/enums';

// The API client's own two texts per language.
export interface ApiClientTexts {
  network: string;
  http: (status: number) => string;
}

export const apiClientTexts: Readonly<Record<Locale, ApiClientTexts>> = {
  uk: { network: "Немає з'єднання з сервером", http: (status) => "Помилка " + status },
  en: { network: "No connection to the server", http: (status) => "Error " + status },
  es: { network: "Sin conexión con el servidor", http: (status) => "Error " + status },
};
