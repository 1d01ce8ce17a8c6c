import { readStored, writeStored } from '../locale/storage';
import type { Route, SectionName } from '../session/UiSession';
import { navSections } from './navSections';

export const SECTION_STORAGE_KEY = 'kv_launcher_section';
export const BACK_STACK_LIMIT = 30;

export interface NavigationState {
  route: Route;
  stack: readonly Route[];
}

export function isSectionName(name: string | null): name is SectionName {
  return navSections.some((section) => section.route.name === name);
}

// The section the launcher opens on: the last stored sidebar section, else the catalog. A server page is
// never stored, so a restart never lands on one.
export function readSection(read: (key: string) => string | null = readStored): Route {
  let stored: string | null;
  try {
    stored = read(SECTION_STORAGE_KEY);
  } catch {
    stored = null;
  }
  return isSectionName(stored) ? { name: stored } : { name: 'catalog' };
}

export function writeSection(route: Route): void {
  if (route.name !== 'server') writeStored(SECTION_STORAGE_KEY, route.name);
}

export function sameRoute(a: Route, b: Route): boolean {
  if (a.name !== b.name) return false;
  return a.name !== 'server' || (b.name === 'server' && a.slug === b.slug);
}

export function navigateTo(state: NavigationState, route: Route): NavigationState {
  if (sameRoute(state.route, route)) return state;
  return { route, stack: [...state.stack.slice(-(BACK_STACK_LIMIT - 1)), state.route] };
}

export function navigateBack(state: NavigationState): NavigationState {
  const previous = state.stack.at(-1);
  return { route: previous ?? { name: 'catalog' }, stack: state.stack.slice(0, -1) };
}

export function startAt(route: Route): NavigationState {
  return { route, stack: [] };
}
