import { useEffect } from 'react';
import type { Route } from '../session/UiSession';
import { isEditableTarget } from './isEditableTarget';
import { navSections } from './navSections';

const MOUSE_BACK_BUTTON = 3;

// Alt+Left and the mouse's back button go back from anywhere; Ctrl/Cmd+digit opens a section, except
// while typing.
export function useShortcuts(go: (route: Route) => void, back: () => void): void {
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.altKey && event.key === 'ArrowLeft') {
        event.preventDefault();
        back();
        return;
      }
      if (!(event.ctrlKey || event.metaKey) || event.altKey || event.shiftKey) return;
      const position = /^[1-9]$/.test(event.key) ? Number(event.key) : 0;
      const section = navSections[position - 1];
      if (!section || isEditableTarget(event.target)) return;
      event.preventDefault();
      go(section.route);
    };
    const onMouseUp = (event: MouseEvent) => {
      if (event.button !== MOUSE_BACK_BUTTON) return;
      event.preventDefault();
      back();
    };
    window.addEventListener('keydown', onKeyDown);
    window.addEventListener('mouseup', onMouseUp);
    return () => {
      window.removeEventListener('keydown', onKeyDown);
      window.removeEventListener('mouseup', onMouseUp);
    };
  }, [go, back]);
}
