import { render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it } from 'vitest';
import { setLocale } from '../../locale/localeStore';
import { SignInWaiting } from './SignInWaiting';

// A store card whose "Add to cart" starts a sign-in; the banner shows while `waiting`.
function Page({ waiting, opener }: { waiting: boolean; opener: boolean }) {
  return (
    <>
      {waiting && <SignInWaiting onCancel={() => {}} />}
      {opener && <button type="button">Add to cart</button>}
      <button type="button">Elsewhere</button>
    </>
  );
}

beforeEach(() => setLocale('en'));

describe('SignInWaiting', () => {
  it('gives the focus back to the control that started the sign-in when the wait ends from Cancel', () => {
    const { rerender } = render(<Page waiting={false} opener />);
    const opener = screen.getByRole('button', { name: 'Add to cart' });
    opener.focus();
    rerender(<Page waiting opener />);
    screen.getByRole('button', { name: 'Cancel' }).focus();
    rerender(<Page waiting={false} opener />);
    expect(document.activeElement).toBe(opener);
  });

  it('leaves the focus alone when it is outside the banner, and takes none when the opener is gone', () => {
    const { rerender } = render(<Page waiting={false} opener />);
    screen.getByRole('button', { name: 'Add to cart' }).focus();
    rerender(<Page waiting opener />);
    const elsewhere = screen.getByRole('button', { name: 'Elsewhere' });
    elsewhere.focus();
    rerender(<Page waiting={false} opener />);
    expect(document.activeElement).toBe(elsewhere);

    screen.getByRole('button', { name: 'Add to cart' }).focus();
    rerender(<Page waiting opener />);
    screen.getByRole('button', { name: 'Cancel' }).focus();
    rerender(<Page waiting={false} opener={false} />);
    expect(document.activeElement).toBe(document.body);
  });
});
