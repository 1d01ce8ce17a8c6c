import {
  AVATAR_DATA_URL_PREFIX,
  AVATAR_MAX_CHARS,
  AVATAR_MAX_PIXELS,
  AVATAR_QUALITY,
  AVATAR_SIDE,
  AVATAR_SOURCE,
} from './avatarRules';
import { checkAvatarImage } from './checkAvatarImage';

// Writes the 256 x 256 RGBA pixels as a WebP data URL where the page's canvas cannot (the launcher hands
// them to its native side); the result is checked like the canvas's own.
export type AvatarEncoder = (rgba: Uint8ClampedArray) => Promise<string>;

// The page's picture services that preparing an avatar needs; tests hand in their own.
export interface PictureTools {
  decode: (file: Blob) => Promise<ImageBitmap>;
  canvas: (side: number) => Pick<HTMLCanvasElement, 'getContext' | 'toDataURL'>;
  encode?: AvatarEncoder;
}

export const browserPictureTools: PictureTools = {
  decode: (file) => createImageBitmap(file),
  canvas: (side) => Object.assign(document.createElement('canvas'), { width: side, height: side }),
};

async function readBytes(file: Blob): Promise<Uint8Array> {
  return new Uint8Array(await file.arrayBuffer());
}

// The picture's largest centred square, drawn at 256 x 256 and exported as a WebP data URL.
export async function cropAvatar(file: Blob, tools: PictureTools = browserPictureTools): Promise<string> {
  checkAvatarImage(await readBytes(file));
  const picture = await tools.decode(file);
  try {
    const { width, height } = picture;
    if (!width || !height || width * height > AVATAR_MAX_PIXELS) throw new Error('image size');
    const canvas = tools.canvas(AVATAR_SIDE);
    const context = canvas.getContext('2d');
    if (!context) throw new Error('no 2d context');
    const side = Math.min(width, height);
    context.drawImage(picture, (width - side) / 2, (height - side) / 2, side, side, 0, 0, AVATAR_SIDE, AVATAR_SIDE);
    let url = canvas.toDataURL('image/webp', AVATAR_QUALITY);
    // a platform that cannot write WebP falls back to PNG
    if (!url.startsWith(AVATAR_DATA_URL_PREFIX) && tools.encode) {
      url = await tools.encode(context.getImageData(0, 0, AVATAR_SIDE, AVATAR_SIDE).data);
    }
    if (!AVATAR_SOURCE.test(url)) throw new Error('no webp export');
    if (url.length > AVATAR_MAX_CHARS) throw new Error('avatar export too large');
    return url;
  } finally {
    picture.close();
  }
}
