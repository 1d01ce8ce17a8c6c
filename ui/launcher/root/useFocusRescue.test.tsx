import { act, render, screen } from '@testing-library/react';
import { useRef } from 'react';
import { describe, expect, it } from 'vitest';
import { useFocusRescue } from './useFocusRescue';

// A screen whose focused heading is replaced when its data arrives, as the server page's loading heading is.
function Screen({ loaded, extra }: { loaded: boolean; extra?: boolean }) {
  const main = useRef<HTMLElement>(null);
  useFocusRescue(main);
  return (
    <>
      <button type="button">Servers</button>
      <main ref={main}>
        {loaded ? (
          <h1 key="name">Velka Rust | Main</h1>
        ) : (
          <h1 key="loading" tabIndex={-1}>
            Loading server
          </h1>
        )}
        {extra && <button type="button">Add to cart</button>}
      </main>
    </>
  );
}

const flushObserver = () => act(async () => {});

describe('useFocusRescue', () => {
  it('moves the focus to the new heading when the focused one goes away', async () => {
    const { rerender } = render(<Screen loaded={false} />);
    screen.getByRole('heading', { name: 'Loading server' }).focus();
    rerender(<Screen loaded />);
    await flushObserver();
    const heading = screen.getByRole('heading', { name: 'Velka Rust | Main' });
    expect(document.activeElement).toBe(heading);
    expect(heading.getAttribute('tabindex')).toBe('-1');
  });

  it('rescues a focused button that goes away, and leaves focus that is elsewhere alone', async () => {
    const { rerender } = render(<Screen loaded extra />);
    screen.getByRole('button', { name: 'Add to cart' }).focus();
    rerender(<Screen loaded />);
    await flushObserver();
    expect(document.activeElement).toBe(screen.getByRole('heading'));

    rerender(<Screen loaded extra />);
    screen.getByRole('button', { name: 'Servers' }).focus();
    rerender(<Screen loaded />);
    await flushObserver();
    expect(document.activeElement).toBe(screen.getByRole('button', { name: 'Servers' }));
  });

  it('leaves the focus on the body when the user put it there', async () => {
    const { rerender } = render(<Screen loaded extra />);
    const button = screen.getByRole('button', { name: 'Add to cart' });
    button.focus();
    act(() => button.blur());
    await act(async () => new Promise((resolve) => setTimeout(resolve)));
    rerender(<Screen loaded />);
    await flushObserver();
    expect(document.activeElement).toBe(document.body);
  });
});
