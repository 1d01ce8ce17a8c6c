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

  // A cart of lines, each with a link and a remove button, inside a card that stays when it empties.
  function Cart({ lines, busy = '' }: { lines: string[]; busy?: string }) {
    const main = useRef<HTMLElement>(null);
    useFocusRescue(main);
    return (
      <main ref={main}>
        <h1>Purchases</h1>
        <section data-focus-list aria-label="Cart">
          {lines.length > 0 && (
            <ul data-focus-items>
              {lines.map((line) => (
                <li key={line}>
                  <a href={`#${line}`}>{line}</a>
                  <button type="button" className="remove" disabled={busy === line}>
                    Remove {line}
                  </button>
                </li>
              ))}
            </ul>
          )}
        </section>
      </main>
    );
  }

  // [case, lines, the line removed, where the focus ends]
  it.each<[string, string[], string, string]>([
    ['a line in the middle: the next line', ['a', 'b', 'c'], 'b', 'Remove c'],
    ['the last line: the one before', ['a', 'b', 'c'], 'c', 'Remove b'],
    ['the only line: the cart', ['a'], 'a', 'Cart'],
  ])('removing %s', async (_, lines, removed, expected) => {
    const { rerender } = render(<Cart lines={lines} />);
    const button = screen.getByRole('button', { name: `Remove ${removed}` });
    button.focus();
    // a web view may drop the focus of a control that turns disabled while its removal runs: the focus
    // then waits on its line
    act(() => button.blur());
    rerender(<Cart lines={lines} busy={removed} />);
    await flushObserver();
    expect(document.activeElement).toBe(button.closest('li'));
    rerender(<Cart lines={lines.filter((line) => line !== removed)} />);
    await flushObserver();
    const name = (document.activeElement as HTMLElement).getAttribute('aria-label') ?? document.activeElement?.textContent;
    expect(name).toBe(expected);
  });

  it('finds the neighbour of a line whose earlier lines went meanwhile', async () => {
    const { rerender } = render(<Cart lines={['a', 'b', 'c', 'd', 'e']} />);
    screen.getByRole('button', { name: 'Remove d' }).focus();
    rerender(<Cart lines={['c', 'd', 'e']} />);
    await flushObserver();
    rerender(<Cart lines={['c', 'e']} />);
    await flushObserver();
    expect(document.activeElement).toBe(screen.getByRole('button', { name: 'Remove e' }));
  });
});
