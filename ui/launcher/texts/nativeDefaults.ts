// The native side's own message for a server that cannot be launched, when the platform gave none.
export const NOT_LAUNCHABLE_DEFAULT = "Цей сервер зараз не можна запустити";
