import { StrictMode, useEffect, useState } from 'react';
import { createRoot } from 'react-dom/client';
import '../shared/styles/index.css';
import { invoke } from './invoke';

// A first page: it proves the channel by showing what app_info answers. The interface root replaces it.
function AppInfoPage() {
  const [info, setInfo] = useState<string>('…');
  useEffect(() => {
    invoke('app_info', {}).then(
      (value) => setInfo(JSON.stringify(value, null, 2)),
      (error: unknown) => setInfo(`error: ${JSON.stringify(error)}`),
    );
  }, []);
  return (
    <main>
      <h1>KELU Velka</h1>
      <pre id="app-info">{info}</pre>
    </main>
  );
}

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <AppInfoPage />
  </StrictMode>,
);
