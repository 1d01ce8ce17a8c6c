import { AVATAR_MAX_PIXELS } from './avatarRules';

// Reads a picture's dimensions from its header, so that a broken or huge picture is refused before the
// browser decodes it (a small file may still declare a gigantic bitmap).

interface Size {
  width: number;
  height: number;
}

const PNG_SIGNATURE = [137, 80, 78, 71, 13, 10, 26, 10];

function ascii(bytes: Uint8Array, at: number, length: number): string {
  return String.fromCharCode(...bytes.subarray(at, at + length));
}

// The unsigned number in `size` bytes at `at`, most significant byte first unless `littleEndian`.
function uint(bytes: Uint8Array, at: number, size: number, littleEndian = false): number {
  let value = 0;
  for (let i = 0; i < size; i++) value = value * 256 + bytes[at + (littleEndian ? size - 1 - i : i)];
  return value;
}

function pngSize(bytes: Uint8Array): Size | null {
  if (bytes.length < 24 || !PNG_SIGNATURE.every((byte, i) => bytes[i] === byte)) return null;
  if (uint(bytes, 8, 4) !== 13 || ascii(bytes, 12, 4) !== 'IHDR') return null;
  return { width: uint(bytes, 16, 4), height: uint(bytes, 20, 4) };
}

// Start-of-frame markers carry the dimensions; C4 (Huffman tables), C8 (reserved) and CC (arithmetic
// coding conditioning) share the range but are not frames.
function isFrameMarker(marker: number): boolean {
  return marker >= 0xc0 && marker <= 0xcf && marker !== 0xc4 && marker !== 0xc8 && marker !== 0xcc;
}

function jpegSize(bytes: Uint8Array): Size | null {
  if (bytes.length < 2 || bytes[0] !== 0xff || bytes[1] !== 0xd8) return null;
  let at = 2;
  while (at < bytes.length) {
    if (bytes[at] !== 0xff) return null;
    while (at < bytes.length && bytes[at] === 0xff) at++;
    if (at >= bytes.length) return null;
    const marker = bytes[at++];
    if (marker === 0xd9 || marker === 0xda) return null;
    if (marker === 0x01 || (marker >= 0xd0 && marker <= 0xd8)) continue;
    if (at + 2 > bytes.length) return null;
    const length = uint(bytes, at, 2);
    if (length < 2 || at + length > bytes.length) return null;
    if (isFrameMarker(marker)) {
      if (length < 7) return null;
      return { height: uint(bytes, at + 3, 2), width: uint(bytes, at + 5, 2) };
    }
    at += length;
  }
  return null;
}

function webpSize(bytes: Uint8Array): Size | null {
  if (bytes.length < 20 || ascii(bytes, 0, 4) !== 'RIFF' || ascii(bytes, 8, 4) !== 'WEBP') return null;
  const riffEnd = uint(bytes, 4, 4, true) + 8;
  const chunkSize = uint(bytes, 16, 4, true);
  const chunkEnd = 20 + chunkSize;
  if (riffEnd > bytes.length || chunkEnd > riffEnd) return null;
  switch (ascii(bytes, 12, 4)) {
    case 'VP8X':
      if (chunkSize < 10) return null;
      return { width: 1 + uint(bytes, 24, 3, true), height: 1 + uint(bytes, 27, 3, true) };
    case 'VP8 ':
      if (chunkSize < 10 || bytes[23] !== 0x9d || bytes[24] !== 0x01 || bytes[25] !== 0x2a) return null;
      return { width: uint(bytes, 26, 2, true) & 0x3fff, height: uint(bytes, 28, 2, true) & 0x3fff };
    case 'VP8L':
      if (chunkSize < 5 || bytes[20] !== 0x2f) return null;
      return {
        width: 1 + bytes[21] + (bytes[22] & 0x3f) * 256,
        height: 1 + (bytes[22] >> 6) + bytes[23] * 4 + (bytes[24] & 0x0f) * 1024,
      };
    default:
      return null;
  }
}

// Nothing when the header gives dimensions within the pixel limit; throws otherwise.
export function checkAvatarImage(bytes: Uint8Array): void {
  const size = pngSize(bytes) ?? jpegSize(bytes) ?? webpSize(bytes);
  if (!size || size.width === 0 || size.height === 0 || size.width * size.height > AVATAR_MAX_PIXELS) {
    throw new Error('Invalid avatar image dimensions');
  }
}
