import { Blob as NodeBlob } from 'node:buffer';
import { describe, expect, it, vi } from 'vitest';
import { AVATAR_DATA_URL_PREFIX, AVATAR_MAX_CHARS, AVATAR_SIDE } from './avatarRules';
import { checkAvatarImage } from './checkAvatarImage';
import { cropAvatar, type AvatarEncoder, type PictureTools } from './cropAvatar';

// Picture headers, byte by byte, as the formats define them.
const bytes = (...parts: (number[] | string)[]) =>
  new Uint8Array(parts.flatMap((part) => (typeof part === 'string' ? [...part].map((c) => c.charCodeAt(0)) : part)));
const u16be = (n: number) => [(n >> 8) & 255, n & 255];
const u32be = (n: number) => [(n >>> 24) & 255, (n >> 16) & 255, (n >> 8) & 255, n & 255];
const u16le = (n: number) => [n & 255, (n >> 8) & 255];
const u24le = (n: number) => [n & 255, (n >> 8) & 255, (n >> 16) & 255];
const u32le = (n: number) => [n & 255, (n >> 8) & 255, (n >> 16) & 255, (n >>> 24) & 255];

function png(width: number, height: number, ihdrLength = 13) {
  return bytes([137, 80, 78, 71, 13, 10, 26, 10], u32be(ihdrLength), 'IHDR', u32be(width), u32be(height), [8, 6, 0, 0, 0]);
}

const segment = (marker: number, payload: number[]) => [0xff, marker, ...u16be(payload.length + 2), ...payload];
const frame = (marker: number, width: number, height: number) =>
  segment(marker, [8, ...u16be(height), ...u16be(width), 3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1]);
const jpeg = (...segments: number[][]) => bytes([0xff, 0xd8], ...segments);

function webp(tag: string, chunk: number[]) {
  const body = bytes('WEBP', tag, u32le(chunk.length), chunk);
  return bytes('RIFF', u32le(body.length), [...body]);
}
const vp8l = (width: number, height: number) => {
  const w = width - 1;
  const h = height - 1;
  return webp('VP8L', [0x2f, w & 255, ((w >> 8) & 0x3f) | ((h & 3) << 6), (h >> 2) & 255, (h >> 10) & 15]);
};
const vp8 = (width: number, height: number, start = [0x9d, 0x01, 0x2a]) =>
  webp('VP8 ', [0, 0, 0, ...start, ...u16le(width), ...u16le(height)]);
const vp8x = (width: number, height: number) => webp('VP8X', [0, 0, 0, 0, ...u24le(width - 1), ...u24le(height - 1)]);

describe('checkAvatarImage', () => {
  it.each<[string, Uint8Array]>([
    ['a PNG', png(640, 480)],
    ['a PNG of exactly 20,000,000 pixels', png(5000, 4000)],
    ['a baseline JPEG', jpeg(segment(0xe0, [...bytes('JFIF'), 0]), frame(0xc0, 800, 600))],
    ['a progressive JPEG', jpeg(frame(0xc2, 800, 600))],
    ['a JPEG with Huffman tables before its frame', jpeg(segment(0xc4, [0, 1, 2, 3]), frame(0xc0, 10, 10))],
    ['a JPEG with fill bytes and a restart marker', jpeg([0xff, 0xff, 0xd0], frame(0xc1, 10, 10))],
    ['a lossless WebP of 1 x 1', vp8l(1, 1)],
    ['a lossless WebP of 16,384 x 1,220', vp8l(16384, 1220)],
    ['a lossy WebP', vp8(256, 256)],
    ['an extended WebP', vp8x(4000, 5000)],
  ])('accepts %s', (_, data) => {
    expect(() => checkAvatarImage(data)).not.toThrow();
  });

  const withoutRiffRoom = vp8(10, 10);
  withoutRiffRoom[4] += 1; // the RIFF size claims a byte more than there is

  it.each<[string, Uint8Array]>([
    ['a PNG of 5,000 x 4,001', png(5000, 4001)],
    ['a PNG whose IHDR length is not 13', png(10, 10, 14)],
    ['a PNG cut before its height', png(10, 10).subarray(0, 23)],
    ['a PNG of width 0', png(0, 10)],
    ['a JPEG whose only frame-like marker is the Huffman table', jpeg(segment(0xc4, [0, 1, 2, 3, 4, 5, 6]))],
    ['a JPEG reaching its scan before a frame', jpeg(segment(0xda, [0, 0, 0]), frame(0xc0, 10, 10))],
    ['a JPEG with a byte other than 0xFF where a marker belongs', jpeg([0x00], frame(0xc0, 10, 10))],
    ['a JPEG whose segment runs past the end', jpeg([0xff, 0xe1, 0x10, 0x00, 1, 2, 3])],
    ['a JPEG with a segment length below 2', jpeg([0xff, 0xe1, 0x00, 0x01], frame(0xc0, 10, 10))],
    ['a JPEG frame too short to hold the dimensions', jpeg(segment(0xc0, [8, 0, 10]))],
    ['a JPEG of 5,000 x 4,001', jpeg(frame(0xc0, 5000, 4001))],
    ['a lossy WebP without its start code', vp8(10, 10, [0x9d, 0x01, 0x2b])],
    ['a lossless WebP without its signature byte', webp('VP8L', [0x2e, 0, 0, 0, 0])],
    ['a WebP whose RIFF size overruns the data', withoutRiffRoom],
    ['a WebP chunk of an unknown kind', webp('ALPH', [0, 0, 0, 0, 0, 0, 0, 0, 0, 0])],
    ['an extended WebP of 5,000 x 4,001', vp8x(5000, 4001)],
    ['a GIF', bytes('GIF89a', [10, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0])],
    ['nothing', new Uint8Array()],
  ])('refuses %s', (_, data) => {
    expect(() => checkAvatarImage(data)).toThrow('Invalid avatar image dimensions');
  });
});

describe('cropAvatar', () => {
  const file = (data: Uint8Array) => new NodeBlob([data]) as unknown as Blob;

  // A decoder and a canvas that record what was asked of them; the export answers `exported`, and the
  // encoder, when given, stands in for the launcher's native one.
  function tools(
    width: number,
    height: number,
    exported: string | ((side: number) => string),
    encode?: PictureTools['encode'],
  ) {
    const picture = { width, height, close: vi.fn() };
    const drawImage = vi.fn();
    const pixels = new Uint8ClampedArray(AVATAR_SIDE * AVATAR_SIDE * 4);
    const getImageData = vi.fn(() => ({ data: pixels }));
    const toDataURL = vi.fn(() => (typeof exported === 'string' ? exported : exported(AVATAR_SIDE)));
    const canvasSide = vi.fn();
    const fake: PictureTools = {
      decode: async () => picture as unknown as ImageBitmap,
      canvas: (side) => {
        canvasSide(side);
        return { getContext: () => ({ drawImage, getImageData }), toDataURL } as unknown as HTMLCanvasElement;
      },
      encode,
    };
    return { fake, picture, drawImage, toDataURL, canvasSide, getImageData, pixels };
  }
  const webpUrl = (length: number) => AVATAR_DATA_URL_PREFIX + 'A'.repeat(length - AVATAR_DATA_URL_PREFIX.length);

  it('draws the centred square at 256 x 256 and exports WebP at quality 0.85', async () => {
    const t = tools(800, 600, webpUrl(5000));
    await expect(cropAvatar(file(png(800, 600)), t.fake)).resolves.toBe(webpUrl(5000));
    expect(t.canvasSide).toHaveBeenCalledWith(256);
    expect(t.drawImage).toHaveBeenCalledWith(t.picture, 100, 0, 600, 600, 0, 0, 256, 256);
    expect(t.toDataURL).toHaveBeenCalledWith('image/webp', 0.85);
    expect(t.picture.close).toHaveBeenCalledTimes(1);
  });

  it('keeps an export of exactly the account limit and refuses one character more', async () => {
    const fits = tools(300, 300, webpUrl(AVATAR_MAX_CHARS));
    await expect(cropAvatar(file(png(300, 300)), fits.fake)).resolves.toHaveLength(87_407);
    const over = tools(300, 300, webpUrl(AVATAR_MAX_CHARS + 1));
    await expect(cropAvatar(file(png(300, 300)), over.fake)).rejects.toThrow('avatar export too large');
    expect(over.picture.close).toHaveBeenCalledTimes(1);
  });

  it.each<[string, number, number, string]>([
    ['a platform that writes PNG in place of WebP', 300, 300, 'data:image/png;base64,AAAA'],
    ['a decoded bitmap without a width', 0, 300, webpUrl(100)],
    ['a decoded bitmap over the pixel limit', 5000, 4001, webpUrl(100)],
  ])('fails on %s and still releases the bitmap', async (_, width, height, exported) => {
    const t = tools(width, height, exported);
    const failure = await cropAvatar(file(png(300, 300)), t.fake).catch((error: unknown) => error);
    expect(failure).toBeInstanceOf(Error);
    expect(t.picture.close).toHaveBeenCalledTimes(1);
  });

  describe('where the canvas writes PNG in place of WebP', () => {
    const png256 = 'data:image/png;base64,iVBORw0KGgo=';

    it('hands the drawn 256 x 256 RGBA pixels to the encoder and keeps its WebP', async () => {
      const encode = vi.fn<AvatarEncoder>(async () => webpUrl(12_000));
      const t = tools(800, 600, png256, encode);
      await expect(cropAvatar(file(png(800, 600)), t.fake)).resolves.toBe(webpUrl(12_000));
      expect(t.getImageData).toHaveBeenCalledWith(0, 0, 256, 256);
      expect(encode).toHaveBeenCalledTimes(1);
      // the very pixels the canvas gave: a deep comparison of 262,144 bytes would cost seconds
      expect(encode.mock.calls[0]).toHaveLength(1);
      expect(encode.mock.calls[0][0]).toBe(t.pixels);
      expect(t.pixels).toHaveLength(262_144);
      expect(t.picture.close).toHaveBeenCalledTimes(1);
    });

    it.each<[string, () => Promise<string>, string]>([
      ['the encoder fails', () => Promise.reject(new Error('encoder refused')), 'encoder refused'],
      ['the encoder answers over the account limit', async () => webpUrl(AVATAR_MAX_CHARS + 1), 'avatar export too large'],
      ['the encoder answers another image type', async () => png256, 'no webp export'],
      ['the encoder answers text that is not base64', async () => AVATAR_DATA_URL_PREFIX + 'AA A', 'no webp export'],
    ])('fails when %s and still releases the bitmap', async (_, answer, failure) => {
      const t = tools(300, 300, png256, vi.fn(answer));
      await expect(cropAvatar(file(png(300, 300)), t.fake)).rejects.toThrow(failure);
      expect(t.picture.close).toHaveBeenCalledTimes(1);
    });

    it('fails without an encoder, and never calls one where the canvas writes WebP', async () => {
      await expect(cropAvatar(file(png(300, 300)), tools(300, 300, png256).fake)).rejects.toThrow('no webp export');
      const encode = vi.fn();
      const t = tools(300, 300, webpUrl(5000), encode);
      await expect(cropAvatar(file(png(300, 300)), t.fake)).resolves.toBe(webpUrl(5000));
      expect(encode).not.toHaveBeenCalled();
      expect(t.getImageData).not.toHaveBeenCalled();
    });
  });

  it('never decodes a picture whose header is refused', async () => {
    const decode = vi.fn();
    await expect(cropAvatar(file(png(5000, 4001)), { decode, canvas: vi.fn() })).rejects.toThrow(
      'Invalid avatar image dimensions',
    );
    expect(decode).not.toHaveBeenCalled();
  });
});
