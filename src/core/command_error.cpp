/*
 * Defines the launcher's command errors: each factory pairs a stable machine code with a Ukrainian
 * user message, to_json renders the pair, and all_codes lists every distinct code once. Several
 * factories share one code and differ only in message, such as the two bad_path or four keyring
 * errors, so the code alone does not tell those cases apart.
 */
#include "core/command_error.hpp"

namespace velka {

nlohmann::ordered_json CommandError::to_json() const {
    // ordered_json keeps insertion order, so the object always reads code first, then message. An
    // empty message still yields both keys.
    nlohmann::ordered_json value = nlohmann::ordered_json::object();
    value["code"] = code_;
    value["message"] = message_;
    return value;
}

namespace errors {

CommandError bad_body() {
    return {"bad_body", "Недозволене тіло запиту"};
}
// Both bad_descriptor factories return the same code with different messages.
CommandError bad_descriptor_reply() {
    return {"bad_descriptor", "Сервер повернув некоректні дані запуску"};
}
CommandError bad_descriptor_rule() {
    return {"bad_descriptor", "Параметри запуску не пройшли перевірку"};
}
// bad_method and bad_path_request differ in code but carry the same message text.
CommandError bad_method() {
    return {"bad_method", "Недозволений запит"};
}
CommandError bad_path_request() {
    return {"bad_path", "Недозволений запит"};
}
CommandError bad_path_site() {
    return {"bad_path", "Некоректна адреса"};
}
CommandError bad_request() {
    return {"bad_request", "Не вдалося виконати запит до сервера KELU Velka"};
}
CommandError bad_response() {
    return {"bad_response", "Сервер KELU Velka повернув некоректну відповідь"};
}
CommandError bad_response_token() {
    return {"bad_response", "Сервер KELU Velka повернув некоректний токен"};
}
CommandError bad_server() {
    return {"bad_server", "Невідомий сервер"};
}
CommandError bad_url_unparsable() {
    return {"bad_url", "Некоректне посилання на оплату"};
}
CommandError bad_url_not_payment() {
    return {"bad_url", "Це посилання не схоже на сторінку оплати KELU Velka"};
}
CommandError browser() {
    return {"browser", "Не вдалося відкрити браузер"};
}
// cancelled and denied return the same message under different codes.
CommandError cancelled() {
    return {"cancelled", "Вхід скасовано"};
}
CommandError config_web_base() {
    return {"config", "Некоректна адреса сайту"};
}
CommandError denied() {
    return {"denied", "Вхід скасовано"};
}
CommandError exchange_failed() {
    return {"exchange_failed", "Сервер не підтвердив вхід. Спробуйте ще раз."};
}
CommandError http_status() {
    return {"http_status", "Сервер KELU Velka відповів помилкою"};
}
CommandError in_progress() {
    return {"in_progress", "Вхід уже відкрито в браузері"};
}
CommandError internal() {
    return {"internal", "Внутрішня помилка лаунчера"};
}
// The four keyring factories share the code keyring and differ only in message.
CommandError keyring_save() {
    return {"keyring", "Не вдалося зберегти вхід у захищеному сховищі системи"};
}
CommandError keyring_delete() {
    return {"keyring", "Не вдалося видалити вхід із захищеного сховища системи"};
}
CommandError keyring_read() {
    return {"keyring", "Не вдалося прочитати вхід із захищеного сховища системи"};
}
CommandError keyring_end_session() {
    return {"keyring", "Не вдалося завершити вхід у захищеному сховищі системи"};
}
CommandError loopback_open() {
    return {"loopback", "Не вдалося відкрити локальний порт для входу"};
}
CommandError loopback_port() {
    return {"loopback", "Локальний порт недоступний"};
}
CommandError network() {
    return {"network", "Немає з'єднання з сервером KELU Velka"};
}
CommandError no_update() {
    return {"no_update", "Немає оновлення для встановлення"};
}
CommandError open_failed() {
    return {"open_failed", "Steam не відкрився. Запустіть Steam і спробуйте ще раз."};
}
CommandError ping_unknown() {
    return {"ping_unknown", "Не вдалося отримати дані сервера"};
}
CommandError request_too_large() {
    return {"request_too_large", "Тіло запиту завелике"};
}
CommandError response_too_large() {
    return {"response_too_large", "Сервер KELU Velka повернув завелику відповідь"};
}
CommandError session_ended() {
    return {"session_ended", "Сеанс завершився. Увійдіть ще раз."};
}
CommandError timeout() {
    return {"timeout", "Час на вхід вийшов. Спробуйте ще раз."};
}
CommandError update_failed() {
    return {"update_failed", "Оновлення не пройшло перевірку підпису або не завантажилось"};
}
// The three updater factories share the code updater, while update_failed is a code of its own.
CommandError updater_unavailable() {
    return {"updater", "Оновлення недоступні"};
}
CommandError updater_check_failed() {
    return {"updater", "Не вдалося перевірити оновлення"};
}
CommandError updater_unsafe_link() {
    return {"updater", "Посилання на оновлення не пройшло перевірку безпеки"};
}

// Wraps detail in parentheses between two fixed halves of the sentence: for detail "x" the message
// holds "(x)". An empty detail leaves empty parentheses.
CommandError config(std::string_view detail) {
    std::string message = "Збірку лаунчера налаштовано неправильно (";
    message += detail;
    message += "). Встановіть офіційну версію KELU Velka.";
    return {"config", std::move(message)};
}

// The message is used as given. not_launchable_default below supplies a fixed message under the
// same code.
CommandError not_launchable(std::string message) {
    return {"not_launchable", std::move(message)};
}
CommandError not_launchable_default() {
    return {"not_launchable", "Цей сервер зараз не можна запустити"};
}

// The 29 entries are the distinct codes used by the factories above, each listed once, in byte
// order.
const std::vector<std::string_view>& all_codes() {
    // Built once, on the first call, as a function-local static, whose initialisation C++ makes
    // thread-safe. The returned reference stays valid for the life of the program.
    static const std::vector<std::string_view> codes = [] {
        // clang-format off
        std::vector<std::string_view> list = {
            "bad_body",       "bad_descriptor", "bad_method",      "bad_path",          "bad_request",
            "bad_response",   "bad_server",     "bad_url",         "browser",           "cancelled",
            "config",         "denied",         "exchange_failed", "http_status",       "in_progress",
            "internal",       "keyring",        "loopback",        "network",           "no_update",
            "not_launchable", "open_failed",    "ping_unknown",    "request_too_large", "response_too_large",
            "session_ended",  "timeout",        "update_failed",   "updater"};
        // clang-format on
        return list;
    }();
    return codes;
}

}  // namespace errors
}  // namespace velka
