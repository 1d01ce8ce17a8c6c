// The native side's own message for a server that cannot be launched, when the platform gave none.
export const NOT_LAUNCHABLE_DEFAULT = "Цей сервер зараз не можна запустити";

// The native side's message for a reply that cannot be read; the interface uses it for a success reply of
// the wrong shape, so that both read the same in every language.
export const BAD_RESPONSE_MESSAGE = "Сервер KELU Velka повернув некоректну відповідь";
