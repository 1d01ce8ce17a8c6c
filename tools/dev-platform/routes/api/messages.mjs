// The platform's own texts in the three languages: error messages by error code, messages of rejected
// fields, and the reasons why a cart cannot be paid.

const errors = {
  unauthorized: {
    uk: 'Увійдіть в акаунт, щоб продовжити.',
    en: 'Sign in to continue.',
    es: 'Inicia sesión para continuar.',
  },
  invalid_token: {
    uk: 'Сесія завершилася. Увійдіть знову.',
    en: 'Your session has ended. Please sign in again.',
    es: 'Tu sesión ha terminado. Vuelve a iniciar sesión.',
  },
  unavailable: {
    uk: 'Платформа тимчасово недоступна. Спробуйте трохи згодом.',
    en: 'The platform is temporarily unavailable. Please try again shortly.',
    es: 'La plataforma no está disponible en este momento. Inténtalo de nuevo en un rato.',
  },
  scenario: {
    uk: 'Сервер повернув помилку.',
    en: 'The server returned an error.',
    es: 'El servidor devolvió un error.',
  },
  bad_json: {
    uk: 'Тіло запиту не є коректним JSON.',
    en: 'The request body is not valid JSON.',
    es: 'El cuerpo de la solicitud no es un JSON válido.',
  },
  validation_failed: {
    uk: 'Перевірте введені дані.',
    en: 'Please check the data you entered.',
    es: 'Revisa los datos introducidos.',
  },
  server_not_found: {
    uk: 'Сервер не знайдено.',
    en: 'Server not found.',
    es: 'No se ha encontrado el servidor.',
  },
  product_not_found: {
    uk: 'Товар не знайдено.',
    en: 'Product not found.',
    es: 'No se ha encontrado el producto.',
  },
  order_not_found: {
    uk: 'Замовлення не знайдено.',
    en: 'Order not found.',
    es: 'No se ha encontrado el pedido.',
  },
  product_unavailable: {
    uk: 'Цей товар зараз не можна купити.',
    en: 'This item cannot be bought right now.',
    es: 'Este artículo no se puede comprar ahora mismo.',
  },
  cart_empty: {
    uk: 'Кошик порожній.',
    en: 'Your cart is empty.',
    es: 'Tu carrito está vacío.',
  },
  cart_problems: {
    uk: 'Кошик поки не можна оплатити.',
    en: 'The cart cannot be paid yet.',
    es: 'Todavía no se puede pagar el carrito.',
  },
  payments_unavailable: {
    uk: 'Оплата зараз недоступна.',
    en: 'Payments are not available right now.',
    es: 'Los pagos no están disponibles en este momento.',
  },
};

const fields = {
  object: {
    uk: "Очікується об'єкт JSON.",
    en: 'A JSON object is expected.',
    es: 'Se esperaba un objeto JSON.',
  },
  required: {
    uk: "Обов'язкове поле.",
    en: 'This field is required.',
    es: 'Este campo es obligatorio.',
  },
  text: {
    uk: 'Очікується текст.',
    en: 'Text is expected.',
    es: 'Se esperaba un texto.',
  },
  boolean: {
    uk: 'Очікується true або false.',
    en: 'Expected true or false.',
    es: 'Se esperaba true o false.',
  },
  one_of: {
    uk: 'Недопустиме значення.',
    en: 'Invalid value.',
    es: 'Valor no válido.',
  },
  uuid: {
    uk: 'Некоректний ідентифікатор.',
    en: 'Invalid identifier.',
    es: 'Identificador no válido.',
  },
  too_long: {
    uk: 'Задовгий текст.',
    en: 'The text is too long.',
    es: 'El texto es demasiado largo.',
  },
  display_name_length: {
    uk: 'Довжина нікнейма — від 2 до 32 символів.',
    en: 'The nickname must be 2 to 32 characters long.',
    es: 'El apodo debe tener entre 2 y 32 caracteres.',
  },
  display_name_chars: {
    uk: 'Нікнейм містить недозволені символи.',
    en: 'The nickname contains characters that are not allowed.',
    es: 'El apodo contiene caracteres no permitidos.',
  },
  bio_length: {
    uk: 'Не більше 160 символів.',
    en: 'At most 160 characters.',
    es: 'Como máximo 160 caracteres.',
  },
  avatar_format: {
    uk: 'Аватар має бути зображенням WebP у вигляді data URL.',
    en: 'The avatar must be a WebP image given as a data URL.',
    es: 'El avatar debe ser una imagen WebP en forma de data URL.',
  },
  avatar_too_large: {
    uk: 'Аватар завеликий.',
    en: 'The avatar is too large.',
    es: 'El avatar es demasiado grande.',
  },
  quantity: {
    uk: 'Кількість — ціле число від 1 до 10.',
    en: 'The quantity must be a whole number from 1 to 10.',
    es: 'La cantidad debe ser un número entero del 1 al 10.',
  },
  limit: {
    uk: 'Ціле число від 1 до 50.',
    en: 'A whole number from 1 to 50.',
    es: 'Un número entero del 1 al 50.',
  },
  accept_terms: {
    uk: 'Потрібно прийняти умови.',
    en: 'You must accept the terms.',
    es: 'Debes aceptar las condiciones.',
  },
  immediate_delivery: {
    uk: 'Потрібна згода на негайне надання послуги.',
    en: 'You must agree to immediate delivery.',
    es: 'Debes aceptar la entrega inmediata.',
  },
  method_not_offered: {
    uk: 'Цей спосіб оплати зараз недоступний.',
    en: 'This payment method is not available right now.',
    es: 'Este método de pago no está disponible ahora mismo.',
  },
};

const problems = {
  not_on_sale: {
    uk: (title) => `«${title}» зараз не продається.`,
    en: (title) => `“${title}” is not on sale right now.`,
    es: (title) => `«${title}» no está a la venta ahora mismo.`,
  },
  link_steam: {
    uk: (title) => `Щоб купити «${title}», прив'яжіть акаунт Steam на сайті.`,
    en: (title) => `Link your Steam account on the website to buy “${title}”.`,
    es: (title) => `Vincula tu cuenta de Steam en la web para comprar «${title}».`,
  },
  link_minecraft: {
    uk: (title) => `Щоб купити «${title}», прив'яжіть акаунт Minecraft на сайті.`,
    en: (title) => `Link your Minecraft account on the website to buy “${title}”.`,
    es: (title) => `Vincula tu cuenta de Minecraft en la web para comprar «${title}».`,
  },
  payments_closed: {
    uk: () => 'Оплата тимчасово недоступна.',
    en: () => 'Payments are temporarily unavailable.',
    es: () => 'Los pagos no están disponibles temporalmente.',
  },
};

export const errorMessage = (code, locale) => (errors[code] ?? errors.scenario)[locale];
export const fieldMessage = (key, locale) => fields[key][locale];
export const problemText = (key, locale, title) => problems[key][locale](title);
