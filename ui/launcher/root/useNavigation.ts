import { useCallback, useEffect, useRef, useState, type RefObject } from 'react';
import type { Route } from '../session/UiSession';
import { showScreenStart } from './focusScreen';
import { navigateBack, navigateTo, readSection, startAt, writeSection, type NavigationState } from './navigation';

export interface Navigation {
  route: Route;
  go: (route: Route) => void;
  back: () => void;
  // a fresh start at a route, with nothing to go back to
  restart: (route: Route) => void;
}

export function useNavigation(main: RefObject<HTMLElement | null>): Navigation {
  const [state, setState] = useState<NavigationState>(() => startAt(readSection()));
  const go = useCallback((route: Route) => setState((current) => navigateTo(current, route)), []);
  const back = useCallback(() => setState(navigateBack), []);
  const restart = useCallback((route: Route) => setState(startAt(route)), []);

  const { route } = state;
  useEffect(() => writeSection(route), [route]);

  const shown = useRef(route);
  useEffect(() => {
    if (shown.current === route) return;
    shown.current = route;
    if (main.current) showScreenStart(main.current);
  }, [route, main]);

  return { route, go, back, restart };
}
