/*
 * Holds the four fixed HTML pages the callback listener sends to the browser, as raw string
 * literals seen through std::string_view. Each is a complete document with inline styles:
 * Ukrainian text comes first, then English and Spanish paragraphs marked with their lang
 * attribute.
 */
#include "session/reply_pages.hpp"

namespace velka::session {

// Sent only when the flow reports that the handed-over code led to a completed sign-in.
const std::string_view SIGNED_IN_PAGE =
    R"page(<!doctype html><html lang=uk><meta charset=utf-8><title>KELU Velka</title><body style="background:#0b0c0e;color:#f3f4f6;font-family:system-ui;display:grid;place-items:center;height:100vh;margin:0"><div style="text-align:center"><h1 style="color:#ff5a1f">Готово</h1><p>Вхід у лаунчер KELU Velka виконано. Можна закрити цю вкладку.</p><p lang=en style="color:#9ca3af">Done: you are signed in to the KELU Velka launcher. You can close this tab.</p><p lang=es style="color:#9ca3af">Listo: has iniciado sesión en el launcher de KELU Velka. Puedes cerrar esta pestaña.</p></div>)page";

// Sent with 200 OK when the callback carries an error, meaning the user refused access; the denied
// error goes to the flow after the page is written.
const std::string_view CANCELLED_PAGE =
    R"page(<!doctype html><html lang=uk><meta charset=utf-8><title>KELU Velka</title><body style="background:#0b0c0e;color:#f3f4f6;font-family:system-ui;display:grid;place-items:center;height:100vh;margin:0"><div style="text-align:center"><h1>Вхід скасовано</h1><p>Лаунчер KELU Velka не отримав доступу. Можна закрити цю вкладку.</p><p lang=en style="color:#9ca3af">Sign-in cancelled: the KELU Velka launcher was not given access. You can close this tab.</p><p lang=es style="color:#9ca3af">Inicio de sesión cancelado: el launcher de KELU Velka no ha recibido acceso. Puedes cerrar esta pestaña.</p></div>)page";

// Sent when the code could not be handed over, the flow answered false, or no verdict came within
// the wait.
const std::string_view NOT_COMPLETED_PAGE =
    R"page(<!doctype html><html lang=uk><meta charset=utf-8><title>KELU Velka</title><body style="background:#0b0c0e;color:#f3f4f6;font-family:system-ui;display:grid;place-items:center;height:100vh;margin:0"><div style="text-align:center"><h1>Вхід не завершено</h1><p>Поверніться в лаунчер KELU Velka: там видно, що сталося, і можна спробувати ще раз.</p><p lang=en style="color:#9ca3af">Sign-in not completed. Go back to the KELU Velka launcher to see what happened and try again.</p><p lang=es style="color:#9ca3af">Inicio de sesión no completado. Vuelve al launcher de KELU Velka: allí verás qué ha pasado y podrás intentarlo de nuevo.</p></div>)page";

// The only page sent with 400 Bad Request, for a request line that is not a valid callback; unlike
// the other three, it has no heading.
const std::string_view BAD_REQUEST_PAGE =
    R"page(<!doctype html><html lang=uk><meta charset=utf-8><title>KELU Velka</title><body style="background:#0b0c0e;color:#f3f4f6;font-family:system-ui;display:grid;place-items:center;height:100vh;margin:0"><div style="text-align:center"><p>Запит не схожий на вхід KELU Velka. Поверніться в лаунчер і спробуйте ще раз.</p><p lang=en style="color:#9ca3af">This does not look like a KELU Velka sign-in. Go back to the launcher and try again.</p><p lang=es style="color:#9ca3af">Esto no parece un inicio de sesión de KELU Velka. Vuelve al launcher e inténtalo de nuevo.</p></div>)page";

}  // namespace velka::session
