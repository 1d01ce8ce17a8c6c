import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import '../shared/styles/index.css';
import { switchValidationMessagesToUkrainian } from '../shared/contract/validationLocale';
import { Root } from './root/Root';

switchValidationMessagesToUkrainian();

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <Root />
  </StrictMode>,
);
