import { App } from './App';

// What the page mounts.
export function Root() {
  return <App />;
}
