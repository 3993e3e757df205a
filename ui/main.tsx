import { render } from 'preact';
import './appearance/tokens.css';

function App() {
  return <main>Miraq</main>;
}

render(<App />, document.getElementById('app')!);
