import { deflateSync } from 'node:zlib';
import { describe, expect, it } from 'vitest';
import { useLauncherHarness } from './support/harness';

const harness = useLauncherHarness();
// The hidden file input behind the editor's own picture button, handed files as the file chooser would.
const PICTURE_INPUT = 'form.kv-profile-form input[type=file]';

// A real PNG file of one colour: signature, IHDR, one IDAT of filter-0 rows, IEND.
function solidPng(width: number, height: number, rgb: [number, number, number]): Buffer {
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (data: Buffer) => {
    let c = 0xffffffff;
    for (const byte of data) c = crcTable[(c ^ byte) & 255] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (type: string, data: Buffer) => {
    const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
    const out = Buffer.alloc(body.length + 8);
    out.writeUInt32BE(data.length, 0);
    body.copy(out, 4);
    out.writeUInt32BE(crc(body), body.length + 4);
    return out;
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8); // 8-bit RGB
  const row = Buffer.concat([Buffer.from([0]), Buffer.from(Array.from({ length: width }, () => rgb).flat())]);
  const pixels = Buffer.concat(Array.from({ length: height }, () => row));
  return Buffer.concat([
    Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(pixels)),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

describe('profile editor', () => {
  it('turns a chosen PNG into a WebP avatar, saves it with the nickname, and the sidebar shows it', async () => {
    const { page, native } = await harness.open({ signedIn: true });
    await page.locator('.kv-server').first().waitFor();
    await page.keyboard.press('Control+6');
    await page.getByRole('heading', { name: 'Your space in Velka' }).waitFor();

    await page.getByLabel('Nickname').fill('  Nova Ivanka ');
    await page
      .locator(PICTURE_INPUT)
      .setInputFiles({ name: 'wide.png', mimeType: 'image/png', buffer: solidPng(600, 300, [40, 160, 110]) });
    const preview = page.locator('.kv-profile-identity .kv-avatar img');
    await preview.waitFor();
    expect(await preview.getAttribute('src')).toMatch(/^data:image\/webp;base64,/);
    expect(await page.locator(PICTURE_INPUT).inputValue()).toBe('');

    await page.getByRole('button', { name: 'Save profile' }).click();
    await page.getByText('Profile saved. It is available on the website and in the launcher.').waitFor();
    expect(native.apiCalls().filter((call) => call.method === 'PATCH')).toEqual([{ method: 'PATCH', path: '/v1/me' }]);
    // the account was reloaded from the stand-in, which stored both
    await expect.poll(() => page.locator('.side-profile-name').textContent()).toBe('Nova Ivanka');
    expect(await page.locator('.side-profile-button img').getAttribute('src')).toBe(await preview.getAttribute('src'));
  });

  it('refuses a GIF and a PNG whose header declares too many pixels, without sending anything', async () => {
    const { page, native } = await harness.open({ signedIn: true });
    await page.locator('.kv-server').first().waitFor();
    await page.keyboard.press('Control+6');
    const input = page.locator(PICTURE_INPUT);
    await input.setInputFiles({ name: 'a.gif', mimeType: 'image/gif', buffer: Buffer.from('GIF89a') });
    await page.getByText('Choose a JPG, PNG or WebP image.').waitFor();
    const huge = solidPng(1, 1, [0, 0, 0]);
    huge.writeUInt32BE(5000, 16);
    huge.writeUInt32BE(4001, 20);
    await input.setInputFiles({ name: 'huge.png', mimeType: 'image/png', buffer: huge });
    await page.getByText('Could not process this photo. Try another image up to 20 megapixels.').waitFor();
    expect(await page.locator('.kv-profile-identity .kv-avatar img').count()).toBe(0);
    expect(native.apiCalls().some((call) => call.method === 'PATCH')).toBe(false);
  });
});
