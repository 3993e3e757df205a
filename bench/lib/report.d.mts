export interface BenchBaseline {
  label: string;
  value: number;
  unit?: string;
}
export interface BenchLine {
  name: string;
  value: number | string;
  unit?: string;
  baseline?: BenchBaseline | null;
  ratio?: number | null;
  target?: string;
  met?: boolean | null;
  note?: string;
}
export function report(line: BenchLine): BenchLine;
