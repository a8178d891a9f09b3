"""The training step of pytorch-step, in PyTorch as Debian installs it.

Builds the network that the model document describes, with its weights, and trains it on the batch in the same folder
with the same loss and optimiser as the tensor library. Each line read from standard input asks for one step; the
answer is one line: the loss before the step, and the seconds that the step took.
"""

import json
import pathlib
import sys
import time

import torch

THREADS = 4
LEARNING_RATE, BETAS, EPS = 0.004, (0.9, 0.999), 1e-8


class Layer(torch.nn.Module):
    """A dilated convolution with the mixed-in condition and a tanh, and a 1x1 convolution back onto the residual."""

    def __init__(self, condition_size, channels, kernel_size, dilation):
        super().__init__()
        self.conv = torch.nn.Conv1d(channels, channels, kernel_size, dilation=dilation)
        self.input_mixer = torch.nn.Conv1d(condition_size, channels, 1, bias=False)
        self.one_by_one = torch.nn.Conv1d(channels, channels, 1)

    def forward(self, residual, condition):
        convolved = self.conv(residual)
        length = convolved.shape[-1]
        activation = torch.tanh(convolved + self.input_mixer(condition[..., -length:]))
        return activation, residual[..., -length:] + self.one_by_one(activation)


class LayerArray(torch.nn.Module):
    def __init__(self, config):
        super().__init__()
        self.rechannel = torch.nn.Conv1d(config["input_size"], config["channels"], 1, bias=False)
        self.layers = torch.nn.ModuleList(
            Layer(config["condition_size"], config["channels"], config["kernel_size"], dilation)
            for dilation in config["dilations"]
        )
        self.head_rechannel = torch.nn.Conv1d(config["channels"], config["head_size"], 1, bias=config["head_bias"])
        self.span = (config["kernel_size"] - 1) * sum(config["dilations"])

    def forward(self, head, residual, condition):
        output_length = residual.shape[-1] - self.span
        residual = self.rechannel(residual)

        for layer in self.layers:
            activation, residual = layer(residual, condition)
            activation = activation[..., -output_length:]
            head = activation if head is None else head[..., -output_length:] + activation

        return self.head_rechannel(head), residual

    def parameters_in_file_order(self):
        yield self.rechannel.weight

        for layer in self.layers:
            yield from (layer.conv.weight, layer.conv.bias, layer.input_mixer.weight)
            yield from (layer.one_by_one.weight, layer.one_by_one.bias)

        yield self.head_rechannel.weight

        if self.head_rechannel.bias is not None:
            yield self.head_rechannel.bias


class Model(torch.nn.Module):
    def __init__(self, document):
        super().__init__()
        config = document["config"]

        if config.get("pre_ir_size", 0) or config.get("post_ir_size", 0):
            raise ValueError("impulse responses are not built here")

        self.arrays = torch.nn.ModuleList(LayerArray(entry) for entry in config["layers"])
        self.head_scale = float(torch.tensor(config["head_scale"], dtype=torch.float32))
        self.load_weights(document["weights"])

    def load_weights(self, weights):
        weights = torch.tensor(weights, dtype=torch.float32)
        used = 0

        with torch.no_grad():
            for array in self.arrays:
                for parameter in array.parameters_in_file_order():
                    count = parameter.numel()
                    parameter.copy_(weights[used : used + count].reshape(parameter.shape))
                    used += count

        # The head's scale follows the arrays; it is not trained.
        if used + 1 != len(weights) or used != sum(p.numel() for p in self.parameters()):
            raise ValueError(f"the network has {used} weights and a scale, the document {len(weights)} values")

        if weights[used].item() != torch.tensor(self.head_scale, dtype=torch.float32).item():
            raise ValueError("the head's scale differs from the document's")

    def forward(self, signal):
        head, residual = None, signal

        for array in self.arrays:
            head, residual = array(head, residual, signal)

        return head * self.head_scale


def read_tensor(folder, name, shape):
    data = (folder / f"{name}.f32").read_bytes()
    return torch.frombuffer(bytearray(data), dtype=torch.float32).reshape(shape)


def main():
    torch.set_num_threads(THREADS)
    folder = pathlib.Path(sys.argv[1])
    batch = json.loads((folder / "batch.json").read_text())
    model = Model(json.loads((folder / "model.json").read_text()))
    signal = read_tensor(folder, "input", batch["input"])
    target = read_tensor(folder, "target", batch["target"])
    optimiser = torch.optim.Adam(model.parameters(), lr=LEARNING_RATE, betas=BETAS, eps=EPS)

    def step():
        optimiser.zero_grad()
        loss = torch.mean(torch.square(model(signal) - target))
        loss.backward()
        optimiser.step()
        return loss.item()

    print(f"ready {torch.get_num_threads()} {sum(p.numel() for p in model.parameters())}", flush=True)

    for _ in sys.stdin:
        start = time.perf_counter()
        loss = step()
        print(f"{loss!r} {time.perf_counter() - start!r}", flush=True)


if __name__ == "__main__":
    main()
