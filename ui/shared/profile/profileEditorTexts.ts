// The profile editor carries its own texts: it is shared with the web site, which has no launcher tables.
import type { Locale, ProfileAccent } from '../contract/enums';

export interface ProfileEditorTexts {
  title: string;
  eyebrow: string;
  intro: string;
  edit: string;
  preview: string;
  name: string;
  bio: string;
  bioHint: string;
  emptyBio: string;
  photo: string;
  noFile: string;
  remove: string;
  photoHint: string;
  accent: string;
  accents: Readonly<Record<ProfileAccent, string>>;
  save: string;
  reset: string;
  saved: string;
  unsaved: string;
  ready: string;
  privacy: string;
  photoLarge: string;
  photoInvalid: string;
  photoError: string;
  nameError: string;
  failed: string;
  processing: string;
}

export const profileEditorTexts: Readonly<Record<Locale, ProfileEditorTexts>> = {
  uk: {
    title: "Твій простір у Velka",
    eyebrow: "KELU VELKA / ПРОФІЛЬ",
    intro: "Твій образ, твій характер. Один профіль для сайту й лаунчера.",
    edit: "Налаштувати профіль",
    preview: "Попередній перегляд",
    name: "Нікнейм",
    bio: "Про себе",
    bioHint: "Розкажи про свій стиль гри або те, що шукаєш у команді.",
    emptyBio: "Твоя історія починається тут.",
    photo: "Вибрати аватарку",
    noFile: "Файл не вибрано",
    remove: "Прибрати фото",
    photoHint: "JPG, PNG або WebP до 5 МБ. Фото обріжеться до квадрата по центру.",
    accent: "Колір профілю",
    accents: {
      ember: "Жар",
      cyan: "Лід",
      violet: "Сутінки",
      emerald: "Ліс",
    },
    save: "Зберегти профіль",
    reset: "Скасувати зміни",
    saved: "Профіль збережено. Він доступний на сайті й у лаунчері.",
    unsaved: "Є незбережені зміни",
    ready: "Усі зміни збережені",
    privacy: "Це твій особистий профіль. Публічна сторінка та показ іншим гравцям поки не ввімкнені.",
    photoLarge: "Вибери зображення розміром до 5 МБ.",
    photoInvalid: "Підійде зображення JPG, PNG або WebP.",
    photoError: "Не вдалося обробити фото. Спробуй інше зображення до 20 мегапікселів.",
    nameError: "Нікнейм має містити від 2 до 32 символів.",
    failed: "Не вдалося зберегти профіль. Твої зміни залишилися у формі.",
    processing: "Обробляємо фото…",
  },
  en: {
    title: "Your space in Velka",
    eyebrow: "KELU VELKA / PROFILE",
    intro: "Your look, your character. One profile for the website and launcher.",
    edit: "Customize profile",
    preview: "Preview",
    name: "Nickname",
    bio: "About you",
    bioHint: "Share your play style or what you look for in a team.",
    emptyBio: "Your story starts here.",
    photo: "Choose avatar",
    noFile: "No file chosen",
    remove: "Remove photo",
    photoHint: "JPG, PNG or WebP up to 5 MB. Your photo is cropped to a square from the center.",
    accent: "Profile color",
    accents: {
      ember: "Ember",
      cyan: "Ice",
      violet: "Dusk",
      emerald: "Forest",
    },
    save: "Save profile",
    reset: "Discard changes",
    saved: "Profile saved. It is available on the website and in the launcher.",
    unsaved: "Unsaved changes",
    ready: "All changes saved",
    privacy: "This is your personal profile. A public page and visibility to other players are not enabled yet.",
    photoLarge: "Choose an image up to 5 MB.",
    photoInvalid: "Choose a JPG, PNG or WebP image.",
    photoError: "Could not process this photo. Try another image up to 20 megapixels.",
    nameError: "Your nickname must contain 2–32 characters.",
    failed: "Could not save your profile. Your edits are still in the form.",
    processing: "Processing photo…",
  },
  es: {
    title: "Tu espacio en Velka",
    eyebrow: "KELU VELKA / PERFIL",
    intro: "Tu imagen, tu carácter. Un perfil para la web y el launcher.",
    edit: "Personalizar perfil",
    preview: "Vista previa",
    name: "Apodo",
    bio: "Sobre ti",
    bioHint: "Comparte tu estilo de juego o lo que buscas en un equipo.",
    emptyBio: "Tu historia empieza aquí.",
    photo: "Elegir avatar",
    noFile: "Ningún archivo seleccionado",
    remove: "Quitar foto",
    photoHint: "JPG, PNG o WebP de hasta 5 MB. La foto se recorta en un cuadrado desde el centro.",
    accent: "Color del perfil",
    accents: {
      ember: "Brasa",
      cyan: "Hielo",
      violet: "Ocaso",
      emerald: "Bosque",
    },
    save: "Guardar perfil",
    reset: "Descartar cambios",
    saved: "Perfil guardado. Está disponible en la web y en el launcher.",
    unsaved: "Cambios sin guardar",
    ready: "Todos los cambios guardados",
    privacy: "Este es tu perfil personal. La página pública y la visibilidad para otros jugadores aún no están activadas.",
    photoLarge: "Elige una imagen de hasta 5 MB.",
    photoInvalid: "Elige una imagen JPG, PNG o WebP.",
    photoError: "No se pudo procesar la foto. Prueba otra imagen de hasta 20 megapíxeles.",
    nameError: "El apodo debe tener entre 2 y 32 caracteres.",
    failed: "No se pudo guardar el perfil. Los cambios siguen en el formulario.",
    processing: "Procesando foto…",
  },
};
