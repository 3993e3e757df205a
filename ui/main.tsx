import { render } from 'preact';

function App() {
  return <main>Miraq</main>;
}

render(<App />, document.getElementById('app')!);
