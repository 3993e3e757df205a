import { render } from 'preact';
import './appearance/tokens.css';
import './appearance/bundledFonts.css';
import './controls/controls.css';
import { AppShell } from './shell/AppShell';
import { appServices } from './shell/services';
import { registerServiceWorker } from './registerServiceWorker';

render(<AppShell services={appServices} />, document.getElementById('app')!);
registerServiceWorker();
